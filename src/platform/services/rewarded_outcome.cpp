/*
 * One table serves both directions, so each listed outcome's name parses back to that outcome.
 */
#include "platform/services/rewarded_outcome.h"

#include <array>
#include <utility>

namespace platform {

namespace {
// The size is fixed at 4; a new outcome needs a larger size as well as a row.
constexpr std::array<std::pair<RewardedOutcome, std::string_view>, 4> kNames = {{
    {RewardedOutcome::Watched, "watched"},
    {RewardedOutcome::Skipped, "skipped"},
    {RewardedOutcome::Failed, "failed"},
    {RewardedOutcome::Unavailable, "unavailable"},
}};
}  // namespace

std::string_view RewardedOutcomeName(RewardedOutcome outcome) {
    for (const auto& [value, name] : kNames) {
        if (value == outcome)
            return name;
    }
    return "unknown";
}

// The match is exact and case-sensitive: "Watched" gives none, and so does the fallback "unknown",
// which is not in the table.
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        if (known == name)
            return value;
    }
    return std::nullopt;
}

}  // namespace platform
