#pragma once

#include <deque>
#include <optional>
#include <string_view>

namespace platform {

/// How a rewarded video ends for the player.
enum class RewardedOutcome { Watched, Skipped, Failed, Unavailable };

/// "watched", "skipped", "failed" or "unavailable".
std::string_view RewardedOutcomeName(RewardedOutcome outcome);
/// The outcome of that name, or none.
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view name);

/// Outcomes a script decided for the next rewarded videos, oldest first. Kept in
/// `Process::Statics<ScriptedRewardedOutcomes>()`; the ad service fake takes one per video shown and
/// behaves as configured when none is queued.
struct ScriptedRewardedOutcomes {
    std::deque<RewardedOutcome> queue;

    /// Queues the outcome of a later video.
    void Push(RewardedOutcome outcome) { queue.push_back(outcome); }
    /// Takes the oldest queued outcome, or none.
    std::optional<RewardedOutcome> Next() {
        if (queue.empty())
            return std::nullopt;
        const RewardedOutcome next = queue.front();
        queue.pop_front();
        return next;
    }
};

}  // namespace platform
