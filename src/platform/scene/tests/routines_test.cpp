/*
 * Drives coroutine routines frame by frame and compares the exact frame in which each step ran. A
 * Runner component offers one small routine per kind of wait; a test starts some of them, advances
 * the world by whole frames and reads the recorded steps. The fixture has already run frame 1, so
 * a routine started in a test body begins outside a frame and is stamped with frame 1. Later tests
 * stop, deactivate or destroy the runner, and the last one watches the cache that keeps ended
 * coroutine frames.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/block_cache.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Records which frame each step of its routines ran in.
class Runner : public Component {
public:
    std::vector<std::string> steps;

    void Mark(const std::string& step) {
        // The stamp has the form name@frame, for example end@7, so one string comparison checks
        // both the order and the timing.
        steps.push_back(step + "@" + std::to_string(GetWorld()->GetClock().FrameCount()));
    }

    Routine WaitSecondsCR(double seconds) {
        Mark("begin");
        co_await wait::Seconds{seconds};
        Mark("end");
    }
    Routine WaitRealSecondsCR(double seconds) {
        co_await wait::RealSeconds{seconds};
        Mark("end");
    }
    Routine NextFrameCR() {
        co_await wait::NextFrame{};
        Mark("next");
    }
    Routine EndOfFrameLoopCR(int times) {
        for (int i = 0; i < times; ++i) {
            co_await wait::EndOfFrame{};
            Mark("eof");
        }
    }
    // The flag is held by pointer and read again at each test of the condition, so the caller's
    // variable must outlive the routine.
    Routine UntilCR(const bool* flag) {
        // Captures too big for the function's inline buffer, so that a condition freed twice shows.
        const std::string label(64, 'u');
        wait::Until raised{[flag, label] { return *flag && !label.empty(); }};
        co_await std::move(raised);
        Mark("until");
    }
    Routine ChildCR() {
        co_await wait::NextFrame{};
        Mark("child");
    }
    // The child is awaited directly, without StartRoutine, so it has no handle of its own and runs
    // as part of the parent.
    Routine ParentCR() {
        Mark("parent-begin");
        co_await ChildCR();
        Mark("parent-end");
    }
    Routine AwaitHandleCR(RoutineHandle other) {
        co_await other;
        Mark("awaited");
    }
    // Stopping does not unwind the running step: the code goes on to the next co_await and is
    // never resumed from there. The second mark proves the first half, the last mark would
    // disprove the second.
    Routine SelfStopCR() {
        Mark("before-stop");
        StopAllRoutines();
        Mark("after-stop-same-step");
        co_await wait::NextFrame{};
        Mark("never");
    }
    Routine DeactivateOwnObjectCR() {
        co_await wait::NextFrame{};
        Mark("tick");
        GetGameObject().SetActive(false);
        Mark("still-running-this-step");
        co_await wait::NextFrame{};
        Mark("never");
    }
    Routine ForeverCR() {
        for (;;) {
            co_await wait::NextFrame{};
            Mark("loop");
        }
    }
};

// Running one frame in SetUp lets the component start before a test uses it. That is why the
// expected frame numbers below begin at 1 and the first resumption is in frame 2.
struct RoutineFixture : ::testing::Test {
    TestWorld test;
    Runner* runner = nullptr;

    void SetUp() override {
        runner = test.GetWorld().CreateObject("Runner")->AddComponent<Runner>();
        test.RunFrames(1);  // frame 1: started
    }
    // The added @ makes the whole step name match, and rfind with position 0 looks only at the
    // start of the string. So counting end finds end@7 but not parent-end@2.
    size_t Count(const std::string& prefix) const {
        return static_cast<size_t>(
            std::count_if(runner->steps.begin(), runner->steps.end(),
                          [&](const auto& s) { return s.rfind(prefix + "@", 0) == 0; }));
    }
};

TEST_F(RoutineFixture, TheFirstStepRunsAtOnceInsideStart) {
    runner->StartRoutine(runner->WaitSecondsCR(1.0));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin@1"}));
}

TEST(Routines, SecondsWaitsLastWholeFramesAndAtLeastOne) {
    struct Case {
        double seconds;
        uint64_t endFrame;
    };
    // Started after frame 1; k × dt ends after exactly k frames; zero, negative and tiny still wait one.
    const Case cases[] = {{1.0, 61}, {0.5, 31}, {1.0 / 60, 2}, {0.0, 2}, {-1.0, 2}, {1e-9, 2}, {0.03, 3}};
    // A wait that is no whole number of frames rounds up: 0.03 s is 1.8 frames at 60 fps, so it
    // takes two and ends in frame 3. A fresh world per case keeps the frame count starting from
    // zero.
    for (const Case& c : cases) {
        TestWorld fresh;
        auto* r = fresh.GetWorld().CreateObject("R")->AddComponent<Runner>();
        fresh.RunFrames(1);
        r->StartRoutine(r->WaitSecondsCR(c.seconds));
        // Runs past the expected end, so a wait that ends late still leaves a mark and the failure
        // shows the wrong frame instead of a missing step.
        fresh.RunFrames(static_cast<int>(c.endFrame) + 2);
        ASSERT_EQ(r->steps.size(), 2u) << c.seconds;
        EXPECT_EQ(r->steps[1], "end@" + std::to_string(c.endFrame)) << c.seconds;
    }
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesScaledWaitsButNotRealOnesOrFrameWaits) {
    test.GetWorld().GetClock().SetTimeScale(0.0f);
    runner->StartRoutine(runner->WaitSecondsCR(0.1));
    runner->StartRoutine(runner->WaitRealSecondsCR(0.1));
    runner->StartRoutine(runner->NextFrameCR());
    runner->StartRoutine(runner->EndOfFrameLoopCR(1));
    // Thirty frames are far more than the six that 0.1 s needs, so the scaled wait is still
    // pending only because its time stands still.
    test.RunFrames(30);
    EXPECT_EQ(Count("end"), 1u) << "only the real-time wait ended";
    EXPECT_EQ(Count("next"), 1u);
    EXPECT_EQ(Count("eof"), 1u);
    test.GetWorld().GetClock().SetTimeScale(1.0f);
    // Nothing of the scaled wait had elapsed, so it needs its full six frames from here; the
    // seventh is slack.
    test.RunFrames(7);
    EXPECT_EQ(Count("end"), 2u);
}

TEST_F(RoutineFixture, EndOfFrameLoopsRunExactlyOncePerFrame) {
    runner->StartRoutine(runner->EndOfFrameLoopCR(3));
    test.RunFrames(3);
    // Started outside a frame (before frame 2's end): resumes at the end of frames 2, 3 and 4.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"eof@2", "eof@3", "eof@4"}));
}

TEST_F(RoutineFixture, ConditionWaitsDoNotWaitWhenAlreadyTrueAndAreTestedEveryFrame) {
    bool flag = true;
    runner->StartRoutine(runner->UntilCR(&flag));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"until@1"}));
    flag = false;
    runner->StartRoutine(runner->UntilCR(&flag));
    // Covers frames 2 to 6 with the flag down. It is raised between frames, so the next test of
    // the condition, in frame 7, ends the wait.
    test.RunFrames(5);
    EXPECT_EQ(Count("until"), 1u);
    flag = true;
    test.RunFrames(1);
    EXPECT_EQ(runner->steps.back(), "until@7");
}

TEST_F(RoutineFixture, AwaitingARoutineRunsItInlineAndResumesInTheSamePhase) {
    runner->StartRoutine(runner->ParentCR());
    test.RunFrames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"parent-begin@1", "child@2", "parent-end@2"}));
}

TEST_F(RoutineFixture, AwaitingAHandleResumesWhenItEndsIsStoppedOrHadAlreadyEnded) {
    RoutineHandle slow = runner->StartRoutine(runner->WaitSecondsCR(0.1));
    runner->StartRoutine(runner->AwaitHandleCR(slow));
    // 0.1 s is six frames, counted from frame 1, so the awaited routine ends in frame 7 and its
    // waiter must be the last to leave a mark there.
    test.RunFrames(6);
    EXPECT_EQ(runner->steps.back(), "awaited@7") << "right after the awaited one, same frame";

    RoutineHandle forever = runner->StartRoutine(runner->ForeverCR());
    runner->StartRoutine(runner->AwaitHandleCR(forever));
    forever.Stop();
    EXPECT_FALSE(forever.IsRunning());
    test.RunFrames(1);
    EXPECT_EQ(Count("awaited"), 2u) << "a stopped routine never leaves its waiter hanging";

    // No frame runs between this start and the check, so the third mark can only come from the
    // routine passing its co_await during StartRoutine.
    runner->StartRoutine(runner->AwaitHandleCR(forever));
    EXPECT_EQ(Count("awaited"), 3u) << "an ended routine is awaited without waiting";
}

TEST_F(RoutineFixture, StopAllFromInsideFinishesTheStepThenEndsWithoutResuming) {
    RoutineHandle other = runner->StartRoutine(runner->ForeverCR());
    RoutineHandle self = runner->StartRoutine(runner->SelfStopCR());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"before-stop@1", "after-stop-same-step@1"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(other.IsRunning());
    test.RunFrames(3);
    EXPECT_EQ(Count("never"), 0u);
    EXPECT_EQ(Count("loop"), 0u);
}

TEST_F(RoutineFixture, StopAllTouchesOnlyThatComponentsRoutines) {
    // The neighbour sits on the same object, which shows that stopping goes by component and not
    // by object.
    auto* neighbour = runner->GetGameObject().AddComponent<Runner>();
    neighbour->StartRoutine(neighbour->ForeverCR());
    runner->StartRoutine(runner->ForeverCR());
    runner->StopAllRoutines();
    test.RunFrames(2);
    EXPECT_EQ(Count("loop"), 0u);
    EXPECT_EQ(neighbour->steps.size(), 2u);
}

TEST_F(RoutineFixture, DeactivatingTheRunnerEndsItsRoutinesDisablingDoesNot) {
    runner->StartRoutine(runner->ForeverCR());
    runner->SetEnabled(false);
    test.RunFrames(2);
    EXPECT_EQ(Count("loop"), 2u) << "disabled components keep their routines";
    runner->SetEnabled(true);
    runner->StartRoutine(runner->DeactivateOwnObjectCR());
    // Only the first of these frames does anything. The loop was started earlier and marks once
    // more, bringing it to 3; then the other routine deactivates the object, finishes its step,
    // and both are gone.
    test.RunFrames(3);
    EXPECT_EQ(Count("still-running-this-step"), 1u);
    EXPECT_EQ(Count("never"), 0u);
    EXPECT_EQ(Count("loop"), 3u) << "the looping routine ended with the deactivation too";
    EXPECT_EQ(test.GetWorld().Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    runner->GetGameObject().SetActive(false);
    RoutineHandle handle = runner->StartRoutine(runner->WaitSecondsCR(1));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(test.LogContains("cannot start a routine on 'Runner'"));
}

TEST_F(RoutineFixture, DestroyingTheRunnerEndsItsRoutinesAtTheFlush) {
    RoutineHandle loop = runner->StartRoutine(runner->ForeverCR());
    // Destruction is deferred to the flush inside the next frame, so the object and its routines
    // are still there when the handle is asked.
    test.GetWorld().Destroy(&runner->GetGameObject());
    EXPECT_TRUE(loop.IsRunning()) << "until the flush";
    test.RunFrames(1);
    EXPECT_FALSE(loop.IsRunning());
}

TEST_F(RoutineFixture, ARoutineMadeByOneComponentRunsOnAnother) {
    auto* other = test.GetWorld().CreateObject("Other")->AddComponent<Runner>();
    // The coroutine belongs to the first runner as its this pointer, so its marks land in that
    // runner's steps, while its lifetime follows the component that started it. Count therefore
    // still sees them.
    other->StartRoutine(runner->ForeverCR());
    runner->GetGameObject().SetActive(false);  // the maker goes; the runner stays
    test.RunFrames(2);
    EXPECT_EQ(Count("loop"), 2u);
    other->GetGameObject().SetActive(false);
    test.RunFrames(2);
    EXPECT_EQ(Count("loop"), 2u);
}

TEST_F(RoutineFixture, AnEndedRoutinesFrameIsReusedByTheNextOfItsSize) {
    runner->StartRoutine(runner->NextFrameCR());
    // Taken after the start, since starting may itself take a block out of the cache. Both starts
    // use the same coroutine, so the frames have the same size and the second can take the block
    // the first gave back.
    const size_t cachedWhileRunning = BlockCache::CachedCount();
    test.RunFrames(1);
    ASSERT_EQ(BlockCache::CachedCount(), cachedWhileRunning + 1) << "the ended frame is kept";
    runner->StartRoutine(runner->NextFrameCR());
    EXPECT_EQ(BlockCache::CachedCount(), cachedWhileRunning) << "and handed to the next";
    test.RunFrames(1);
    EXPECT_EQ(Count("next"), 2u);
}

}  // namespace
}  // namespace platform
