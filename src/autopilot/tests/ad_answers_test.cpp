/*
 * Checks that AdAnswers keeps one scripted answer queued for a rewarded video, and that its share
 * of watched videos follows the given chance and seed. The tests stand in for the game by taking
 * answers from the process's outcome queue between calls to BeforeFrame.
 */
#include "autopilot/ad_answers.h"

#include <gtest/gtest.h>

#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/services/rewarded_outcome.h"
#include "platform/store/memory_store.h"

namespace {

/// Plays `videos` rewarded videos, one per frame, and returns how many were watched.
uint64_t WatchedOf(double chance, uint64_t seed, int videos) {
    platform::MemoryStore store;
    platform::Process process(store, platform::FakeServices::Make);
    AdAnswers answers(chance, seed);
    auto& outcomes = process.Statics<platform::ScriptedRewardedOutcomes>();
    for (int i = 0; i < videos; ++i) {
        answers.BeforeFrame(process);
        EXPECT_EQ(outcomes.queue.size(), 1u);
        // Takes the queued answer as a played video would, so the next BeforeFrame has to queue
        // another.
        outcomes.Next();
    }
    // The last answer was taken after the loop's final BeforeFrame; one more call lets it be
    // counted.
    answers.BeforeFrame(process);
    EXPECT_EQ(answers.Answered(), static_cast<uint64_t>(videos));
    return answers.Watched();
}

TEST(AdAnswers, NeverAndAlwaysMeanWhatTheySay) {
    EXPECT_EQ(WatchedOf(0.0, 1, 20), 0u);
    EXPECT_EQ(WatchedOf(1.0, 1, 20), 20u);
}

TEST(AdAnswers, AChanceWatchesAboutThatShareTheSameWayForTheSameSeed) {
    // The expected count is 0.25 * 400 = 100, and the bounds leave 40 either way.
    const uint64_t watched = WatchedOf(0.25, 7, 400);
    EXPECT_GT(watched, 60u);
    EXPECT_LT(watched, 140u);
    EXPECT_EQ(WatchedOf(0.25, 7, 400), watched);
}

TEST(AdAnswers, AnAnswerNotTakenStaysTheOnlyOneQueued) {
    platform::MemoryStore store;
    platform::Process process(store, platform::FakeServices::Make);
    AdAnswers answers(1.0, 1);
    // Nothing calls Next here, so five frames must neither pile up answers nor count one.
    for (int frame = 0; frame < 5; ++frame)
        answers.BeforeFrame(process);
    EXPECT_EQ(process.Statics<platform::ScriptedRewardedOutcomes>().queue.size(), 1u);
    EXPECT_EQ(answers.Answered(), 0u);
}

}  // namespace
