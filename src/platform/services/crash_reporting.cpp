/*
 * Turns a dependency status into the fixed lower-case word used in log text.
 */
#include "platform/services/crash_reporting.h"

namespace platform {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "available";
        case DependencyStatus::Missing:
            return "missing";
        case DependencyStatus::Outdated:
            return "outdated";
        case DependencyStatus::Disabled:
            return "disabled";
        case DependencyStatus::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

}  // namespace platform
