/*
 * Feeds the ad service's queue one drawn answer at a time and takes an emptied queue to mean that
 * answer was used.
 */
#include "autopilot/ad_answers.h"

#include "platform/scene/process.h"
#include "platform/services/rewarded_outcome.h"

AdAnswers::AdAnswers(double watchChance, uint64_t seed) : mWatchChance(watchChance), mState(seed) {}

bool AdAnswers::Draw() {
    // Certain outcomes return before the generator steps, leaving its state untouched.
    if (mWatchChance <= 0.0)
        return false;
    if (mWatchChance >= 1.0)
        return true;
    // splitmix64: the same numbers on every platform, unlike the standard distributions.
    uint64_t z = (mState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 53 bits become a fraction in [0, 1) that a double holds exactly.
    return static_cast<double>(z >> 11) * 0x1.0p-53 < mWatchChance;
}

void AdAnswers::BeforeFrame(platform::Process& process) {
    auto& outcomes = process.Statics<platform::ScriptedRewardedOutcomes>();
    // An answer still queued when the run ends is in neither total.
    if (mQueued && outcomes.queue.empty()) {
        ++mAnswered;
        mWatched += mQueuedWatched ? 1 : 0;
        mQueued = false;
    }
    if (!mQueued) {
        mQueuedWatched = Draw();
        outcomes.Push(mQueuedWatched ? platform::RewardedOutcome::Watched
                                     : platform::RewardedOutcome::Skipped);
        mQueued = true;
    }
}
