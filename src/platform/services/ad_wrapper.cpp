/*
 * Maps a rewarded video's outcome to a string literal, so the returned view stays valid for the
 * whole program.
 */
#include "platform/services/ad_wrapper.h"

namespace platform {

std::string_view RewardedResultName(RewardedResult result) {
    switch (result) {
        case RewardedResult::Failed:
            return "failed";
        case RewardedResult::Skipped:
            return "skipped";
        case RewardedResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators, such as a cast integer 3.
    return "unknown";
}

}  // namespace platform
