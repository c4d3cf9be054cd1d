/*
 * Checks tweens, which move a property toward an end value over time, against exact frame numbers
 * and end values. A test makes a tween through a creation function, adjusts it through the
 * returned handle, runs frames, and reads the property and the callback counters. Within a frame,
 * component updates come before the tween phase, and routines awaiting a tween resume after it, so
 * many expectations depend on where in the frame something was made or killed. The groups cover
 * timing, start values, easing, rotations, jumps and shakes, killing, lifetime, callbacks and bad
 * input.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/tweens/tween_manager.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Game-side stand-in: a UI-like field to animate, an update hook the test can fill in, and routines.
class Gauge : public Component {
public:
    float fill = 0.0f;
    // Left empty by most tests; calling an empty std::function throws, hence the check in
    // OnUpdate.
    std::function<void()> onUpdate;
    std::vector<std::string> steps;

    void OnUpdate() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void Mark(const std::string& step) {
        steps.push_back(step + "@" + std::to_string(GetWorld()->GetClock().FrameCount()));
    }

    // The handle is taken by value and so lives in the coroutine's own frame; a temporary such as
    // Tween() can be passed.
    Routine AwaitCR(Tween tween) {
        co_await tween;
        Mark("resumed");
    }
    // The tween is made before the wait begins, so both count from the same moment. The result
    // goes through a pointer, which must stay valid until the routine has resumed.
    Routine TweenThenWaitCR(double seconds, float* seen) {
        TweenMoveX(GetTransform(), 10.0f, seconds);
        co_await wait::Seconds{seconds};
        *seen = GetTransform().Position().x;
    }
};

Tween TweenFill(Gauge& gauge, float to, double duration) {
    return TweenValue<float>(
        gauge, [&gauge] { return gauge.fill; }, [&gauge](float value) { gauge.fill = value; }, to, duration);
}

// Angle between two rotations, from 0 to 180 degrees: twice the arc cosine of the dot product. The
// absolute value makes q and -q count as one rotation, and the cap at 1 keeps rounding from
// handing acos a value it answers with NaN. A dot of cos(10°) gives 20 degrees.
float TurnDegrees(glm::quat a, glm::quat b) {
    const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(dot));
}

class TweenTest : public ::testing::Test {
protected:
    TestWorld test;
    // Members are initialised in the order they are declared, and each of these uses the one
    // before, so the order must stay. No frame has run when a test body begins, so the first one
    // it runs is frame 1.
    World& world = test.GetWorld();
    GameObject* object = world.CreateObject("Crate");
    Transform& transform = object->GetTransform();

    uint64_t Frame() const { return world.GetClock().FrameCount(); }
    float X() const { return transform.Position().x; }
};

// ---- Timing ----

TEST(TweenTiming, CompletesInTheFirstFrameWhereDelayPlusDurationHaveElapsed) {
    struct Case {
        const char* name;
        double duration;
        double delay;
        double frameSeconds;
        int frames;
    };
    // The count is delay plus duration divided by the frame time: 0.7 s at 30 fps is 21 frames.
    // Many of these fractions have no exact binary form, so adding up frame times may not cost an
    // extra frame. A total of zero or less still takes one update.
    const Case cases[] = {
        {"half a second at 60 fps", 0.5, 0.0, 1.0 / 60, 30},
        {"a third of a second at 60 fps", 1.0 / 3, 0.0, 1.0 / 60, 20},
        {"one frame", 1.0 / 60, 0.0, 1.0 / 60, 1},
        {"delay plus duration", 0.25, 0.25, 1.0 / 60, 30},
        {"0.1 s at 50 fps", 0.1, 0.0, 0.02, 5},
        {"0.7 s at 30 fps", 0.7, 0.0, 1.0 / 30, 21},
        {"zero duration completes at the first update", 0.0, 0.0, 1.0 / 60, 1},
        {"negative duration too", -2.0, 0.0, 1.0 / 60, 1},
        {"zero duration after a delay", 0.0, 0.1, 1.0 / 60, 6},
    };
    for (const Case& c : cases) {
        TestWorld test;
        test.SetFrameSeconds(c.frameSeconds);
        Transform& transform = test.GetWorld().CreateObject("Crate")->GetTransform();
        // Lets some time pass first, so the timing must count from the creation of the tween and
        // not from the start of the world.
        test.RunFrames(3);
        int completions = 0;
        float atCompletion = 0.0f;
        TweenMoveX(transform, 10.0f, c.duration).SetDelay(c.delay).OnComplete([&] {
            ++completions;
            atCompletion = transform.Position().x;
        });
        // Stops one frame short of the end; for the one-frame cases that means no frame at all.
        test.RunFrames(c.frames - 1);
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_LT(transform.Position().x, 10.0f) << c.name << ": one frame before";
        test.RunFrames(1);
        EXPECT_EQ(completions, 1) << c.name;
        // An exact comparison on purpose: the end value itself has to be written, since an
        // interpolated one might be a rounding step away.
        EXPECT_EQ(atCompletion, 10.0f) << c.name << ": the exact end value, before the callback";
        test.RunFrames(5);
        EXPECT_EQ(completions, 1) << c.name << ": completes once";
    }
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextFrame) {
    auto* gauge = object->AddComponent<Gauge>();
    int updates = 0;
    int completions = 0;
    gauge->onUpdate = [&] {
        // Acts in frame 3 only, otherwise every update would add another pair of tweens.
        if (Frame() != 3) {
            return;
        }
        TweenMoveX(transform, 10.0f, 0.5).SetEase(Ease::Linear);
        TweenMoveY(transform, 10.0f, 0.0).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    };
    test.RunFrames(3);
    EXPECT_EQ(transform.Position(), glm::vec3(0.0f))
        << "made in the update phase of frame 3, before the tween phase";
    EXPECT_EQ(updates + completions, 0) << "not even a zero-length tween runs in its creation frame";
    test.RunFrames(1);
    // 0.5 s is 30 frames, so one linear step covers a thirtieth of the 10 units. A tween that had
    // also counted its creation frame would be at two thirtieths.
    EXPECT_NEAR(X(), 10.0f / 30.0f, 1e-4f) << "one frame's worth in frame 4";
    EXPECT_EQ(transform.Position().y, 10.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 1);
}

TEST(TweenTiming, ARoutineWaitingTheTweensDurationSeesTheEndValue) {
    struct Case {
        double seconds;
        double frameSeconds;
    };
    const Case cases[] = {
        {0.5, 1.0 / 60}, {1.0 / 3, 1.0 / 60}, {0.1, 1.0 / 60}, {0.7, 1.0 / 30}, {0.3, 0.02}};
    for (const Case& c : cases) {
        TestWorld test;
        test.SetFrameSeconds(c.frameSeconds);
        auto* gauge = test.GetWorld().CreateObject("Crane")->AddComponent<Gauge>();
        test.RunFrames(2);
        // Starts at a value the tween never passes through, so a routine that did not resume is
        // told apart from one that resumed too early.
        float seen = -1.0f;
        gauge->StartRoutine(gauge->TweenThenWaitCR(c.seconds, &seen));
        test.RunFor(c.seconds + 0.1);
        EXPECT_EQ(seen, 10.0f) << c.seconds << " s at " << c.frameSeconds;
    }
}

TEST_F(TweenTest, AnAwaitingRoutineResumesInTheFrameTheTweenCompletesAfterItsCallback) {
    auto* gauge = object->AddComponent<Gauge>();
    const Tween tween = TweenMoveX(transform, 10.0f, 0.5).OnComplete([&] { gauge->Mark("complete"); });
    gauge->StartRoutine(gauge->AwaitCR(tween));
    test.RunFrames(40);
    // 0.5 s at 60 fps ends in frame 30. Both marks carry that number, and their order shows that
    // the callback runs before the waiting routine goes on.
    EXPECT_EQ(gauge->steps, (std::vector<std::string>{"complete@30", "resumed@30"}));
}

TEST(TweenTiming, AnAwaitingRoutineResumesWhenTheTweenIsKilled) {
    struct Case {
        const char* name;
        bool killDuringUpdate;
        const char* expected;
    };
    // Killed in the update phase: this frame's routine phase; killed between frames: the next one.
    const Case cases[] = {{"killed in update", true, "resumed@5"},
                          {"killed between frames", false, "resumed@6"}};
    for (const Case& c : cases) {
        TestWorld fresh;
        auto* gauge = fresh.GetWorld().CreateObject("Crane")->AddComponent<Gauge>();
        const Tween tween = TweenMoveX(gauge->GetTransform(), 10.0f, 2.0);
        gauge->StartRoutine(gauge->AwaitCR(tween));
        gauge->onUpdate = [&] {
            if (c.killDuringUpdate && fresh.GetWorld().GetClock().FrameCount() == 5) {
                tween.Kill();
            }
        };
        // The kill from the update hook happens in the fifth of these frames; the other case kills
        // after it, so its routine first gets a turn in frame 6.
        fresh.RunFrames(5);
        if (!c.killDuringUpdate) {
            tween.Kill();
        }
        // Further frames would reveal a second resumption, as the list must hold exactly one
        // entry.
        fresh.RunFrames(3);
        EXPECT_EQ(gauge->steps, (std::vector<std::string>{c.expected})) << c.name;
    }
}

TEST_F(TweenTest, AwaitingAnInactiveTweenDoesNotWait) {
    auto* gauge = object->AddComponent<Gauge>();
    gauge->StartRoutine(gauge->AwaitCR(Tween()));
    const Tween done = TweenMoveX(transform, 1.0f, 0.1);
    done.Kill();
    gauge->StartRoutine(gauge->AwaitCR(done));
    // No frame has run, so both marks carry frame 0: the empty handle and the killed tween each
    // let the routine pass during StartRoutine.
    EXPECT_EQ(gauge->steps, (std::vector<std::string>{"resumed@0", "resumed@0"}));
}

TEST(TweenTiming, ScaledTweensFollowTheTimeScaleAndUnscaledOnesRealTime) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        int frames;  // until completion of a 0.5 s tween at 60 fps; 0: never
    };
    // Scaled time changes the count: at double speed 0.5 s takes 15 frames of 60 fps, at half
    // speed 60. Unscaled tweens need 30 whatever the scale.
    const Case cases[] = {
        {"scaled, frozen", false, 0.0f, 0},  {"unscaled, frozen", true, 0.0f, 30},
        {"scaled, double", false, 2.0f, 15}, {"unscaled, double", true, 2.0f, 30},
        {"scaled, half", false, 0.5f, 60},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        fresh.GetWorld().GetClock().SetTimeScale(c.timeScale);
        Transform& transform = fresh.GetWorld().CreateObject("Crate")->GetTransform();
        int completions = 0;
        TweenMoveX(transform, 10.0f, 0.5).SetUnscaled(c.unscaled).OnComplete([&] { ++completions; });
        int frame = 0;
        // Stops at the first completion and gives up after 120 frames, two seconds, leaving the
        // number at 0 for a tween that never ends.
        for (int i = 1; i <= 120 && frame == 0; ++i) {
            fresh.RunFrames(1);
            if (completions > 0) {
                frame = i;
            }
        }
        EXPECT_EQ(frame, c.frames) << c.name;
        if (c.frames == 0) {
            EXPECT_EQ(transform.Position().x, 0.0f) << c.name << ": not a hair of progress";
        }
    }
}

// ---- Start and end values ----

TEST_F(TweenTest, ChainedRotationsCarryOnFromWhereThePreviousEnded) {
    // Each step reads its start when its delay is over: read at creation, steps two and three would
    // swing back toward 0 first.
    TweenRotate(transform, glm::vec3(0.0f, 90.0f, 0.0f), 0.5);
    TweenRotate(transform, glm::vec3(0.0f, 180.0f, 0.0f), 0.5).SetDelay(0.5);
    TweenRotate(transform, glm::vec3(0.0f, 270.0f, 0.0f), 0.5).SetDelay(1.0);
    float previous = 0.0f;
    // Three half-second steps take 90 frames, and five more check that the last one holds. The yaw
    // may not fall by more than rounding, which is how a step beginning from a stale start would
    // show.
    for (int frame = 1; frame <= 95; ++frame) {
        test.RunFrames(1);
        const float yaw = YawOf(transform.Forward());
        ASSERT_GE(yaw, previous - 1e-3f) << "frame " << frame;
        previous = yaw;
    }
    EXPECT_NEAR(YawOf(transform.Forward()), 270.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeTweensOffsetFromTheValueAtTheirStart) {
    transform.SetLocalPosition({0.0f, 0.0f, 5.0f});
    TweenLocalMoveZ(transform, -30.0f, 0.5).SetRelative();
    TweenLocalMoveZ(transform, -30.0f, 0.5).SetRelative().SetDelay(0.5);
    TweenLocalMoveZ(transform, 10.0f, 0.5).SetRelative().SetDelay(1.0);
    test.RunFor(2.0);
    // Each step adds to what it finds when its delay is over: 5 - 30 - 30 + 10 = -45. Starts read
    // at creation would all have been 5.
    EXPECT_EQ(transform.LocalPosition().z, -45.0f);
}

TEST_F(TweenTest, AbsoluteEndValuesAreFixedAtCreation) {
    glm::vec3 target(4.0f, 0.0f, 0.0f);
    TweenMove(transform, target, 0.5);
    // Changing the caller's variable after creation must not reach the tween, which keeps the
    // (4,0,0) it was given.
    target = glm::vec3(100.0f);
    test.RunFor(1.0);
    EXPECT_EQ(transform.Position(), glm::vec3(4.0f, 0.0f, 0.0f));
}

TEST(TweenFrom, FromTweensApplyTheirFromValueAtCreationAndReturn) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        float now;
        float end;
    };
    // The object stands at x = 2 each time, and that becomes the end value. Relative forms add to
    // it: From(3) starts at 2 + 3 = 5, and a relative move of 4 with a plain From() starts at 2 +
    // 4 = 6.
    const Case cases[] = {
        {"From() swaps the ends", [](Transform& t) { return TweenMoveX(t, 10.0f, 0.5).From(); }, 10.0f, 2.0f},
        {"From(value)", [](Transform& t) { return TweenMoveX(t, 10.0f, 0.5).From(5.0f); }, 5.0f, 2.0f},
        {"relative From(value) offsets the current value",
         [](Transform& t) { return TweenMoveX(t, 0.0f, 0.5).SetRelative().From(3.0f); }, 5.0f, 2.0f},
        {"relative From() offsets the end from the current value",
         [](Transform& t) { return TweenMoveX(t, 4.0f, 0.5).SetRelative().From(); }, 6.0f, 2.0f},
        {"a delayed from tween waits on its from value",
         [](Transform& t) { return TweenMoveX(t, 10.0f, 0.5).SetDelay(0.5).From(); }, 10.0f, 2.0f},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        Transform& t = fresh.GetWorld().CreateObject("Crate")->GetTransform();
        t.SetPosition({2.0f, 0.0f, 0.0f});
        c.make(t);
        // Checked before any frame runs, so the jump to the from value has to happen inside the
        // From call, even when a delay follows.
        EXPECT_EQ(t.Position().x, c.now) << c.name << ": at once";
        fresh.RunFrames(1);
        EXPECT_NE(t.Position().x, c.end) << c.name;
        fresh.RunFor(1.5);
        EXPECT_EQ(t.Position().x, c.end) << c.name;
    }
}

TEST_F(TweenTest, ADelayedFromTweenHoldsItsFromValueThroughTheDelay) {
    transform.SetPosition({2.0f, 0.0f, 0.0f});
    TweenMoveX(transform, 10.0f, 0.5).SetDelay(0.5).From();
    // The delay is 30 frames. After 29 the from value must still be held; two more frames bring
    // the tween one step into its movement.
    test.RunFrames(29);
    EXPECT_EQ(X(), 10.0f);
    test.RunFrames(2);
    EXPECT_LT(X(), 10.0f);
}

TEST_F(TweenTest, LaterTweensOnOnePropertyWinUntilTheyEnd) {
    TweenMoveX(transform, 10.0f, 1.0).SetEase(Ease::Linear);
    TweenMoveX(transform, -10.0f, 0.5).SetEase(Ease::Linear);
    test.RunFrames(15);
    // The newer one started from what the older one had just written in frame 1.
    const float newerStart = 10.0f / 60.0f;
    // Both tweens write x each frame in the order they were made, so the newer one's value stays.
    // Halfway it is 0.1667 - 10.1667 / 2, about -4.92.
    EXPECT_NEAR(X(), newerStart + (-10.0f - newerStart) * 0.5f, 1e-4f) << "the newer tween is applied last";
    test.RunFrames(30);
    // After 45 of its 60 frames the older tween is at 7.5. It kept running while hidden, so x
    // jumps back to it without restarting.
    EXPECT_NEAR(X(), 7.5f, 1e-4f) << "once the newer one ended, the older one shows again";
    test.RunFrames(15);
    EXPECT_EQ(X(), 10.0f);
}

// Each tween may write only its own axis; one that wrote back a whole remembered position would
// undo the other two. The different durations also make them end apart.
TEST_F(TweenTest, TweensOnDifferentAxesOfOnePositionCoexist) {
    TweenMoveX(transform, 3.0f, 0.5);
    TweenMoveY(transform, 4.0f, 0.25);
    TweenMoveZ(transform, 5.0f, 0.75);
    test.RunFor(1.0);
    EXPECT_EQ(transform.Position(), glm::vec3(3.0f, 4.0f, 5.0f));
}

// ---- Easing ----

TEST(TweenEasing, ProgressFollowsTheEaseOutQuadUnlessSet) {
    struct Case {
        const char* name;
        bool setEase;
        Ease ease;
        float halfway;
    };
    // Expected values at half time over 10 units: out-quad 1 - 0.5² = 0.75, in-quad 0.5² = 0.25,
    // out-cubic 1 - 0.5³ = 0.875. In the default row the named ease is never applied, as setEase
    // is false.
    const Case cases[] = {
        {"default", false, Ease::Linear, 7.5f},     {"linear", true, Ease::Linear, 5.0f},
        {"in-quad", true, Ease::InQuad, 2.5f},      {"in-out-cubic", true, Ease::InOutCubic, 5.0f},
        {"out-cubic", true, Ease::OutCubic, 8.75f},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        Transform& t = fresh.GetWorld().CreateObject("Crate")->GetTransform();
        const Tween tween = TweenMoveX(t, 10.0f, 1.0);
        if (c.setEase) {
            tween.SetEase(c.ease);
        }
        fresh.RunFrames(30);
        EXPECT_NEAR(t.Position().x, c.halfway, 1e-4f) << c.name;
    }
}

TEST(TweenEasing, BackEasesOvershootTheirEnds) {
    struct Case {
        Ease ease;
        bool belowStart;
        bool aboveEnd;
    };
    const Case cases[] = {
        {Ease::InBack, true, false}, {Ease::OutBack, false, true}, {Ease::InOutBack, true, true}};
    for (const Case& c : cases) {
        TestWorld fresh;
        Transform& t = fresh.GetWorld().CreateObject("Crate")->GetTransform();
        TweenMoveX(t, 10.0f, 1.0).SetEase(c.ease);
        // Both extremes start at the tween's own start value, so a curve that never goes below 0
        // leaves lowest at 0. The margin of 0.1 used below keeps rounding from counting as an
        // overshoot.
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            fresh.RunFrames(1);
            lowest = std::min(lowest, t.Position().x);
            highest = std::max(highest, t.Position().x);
        }
        EXPECT_EQ(lowest < -0.1f, c.belowStart) << EaseName(c.ease);
        EXPECT_EQ(highest > 10.1f, c.aboveEnd) << EaseName(c.ease);
        EXPECT_EQ(t.Position().x, 10.0f) << EaseName(c.ease);
    }
}

// ---- Rotations ----

TEST(TweenRotation, TurnsAlongTheShortestArc) {
    struct Case {
        const char* name;
        glm::vec3 startEuler;
        std::function<Tween(Transform&)> make;
        float turn;  // degrees between start and end
    };
    const glm::quat tenDegrees = EulerToQuat({0.0f, 10.0f, 0.0f});
    // The turn column is the short way round: from 350 to 10 is 20 degrees and not 340, from 0 to
    // 300 is 60 backwards, and the direction (-5,0,5) is 45 to the side. Negating a quaternion
    // leaves the rotation unchanged, so that row must also give 20.
    const Case cases[] = {
        {"Euler across 0",
         {0.0f, 350.0f, 0.0f},
         [](Transform& t) { return TweenRotate(t, glm::vec3(0.0f, 10.0f, 0.0f), 1.0); },
         20.0f},
        {"a negated quaternion is the same target",
         {0.0f, 350.0f, 0.0f},
         [=](Transform& t) { return TweenRotate(t, -tenDegrees, 1.0); },
         20.0f},
        {"local Euler past half a turn goes the other way",
         {0.0f, 0.0f, 0.0f},
         [](Transform& t) { return TweenLocalRotate(t, glm::vec3(0.0f, 300.0f, 0.0f), 1.0); },
         60.0f},
        {"a look direction",
         {0.0f, 0.0f, 0.0f},
         [](Transform& t) { return TweenLookAt(t, glm::vec3(-5.0f, 0.0f, 5.0f), 1.0); },
         45.0f},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        Transform& t = fresh.GetWorld().CreateObject("Crane")->GetTransform();
        t.SetEulerAngles(c.startEuler);
        const glm::quat start = t.Rotation();
        c.make(t);
        float previous = 0.0f;
        for (int i = 0; i < 60; ++i) {
            fresh.RunFrames(1);
            const float turned = TurnDegrees(start, t.Rotation());
            // Checked every frame, because the end pose alone cannot tell the two ways apart. The
            // long way would pass the bound early, and the second check catches a turn that goes
            // back on itself.
            ASSERT_LE(turned, c.turn + 0.05f) << c.name << " frame " << i + 1;
            ASSERT_GE(turned, previous - 0.05f) << c.name << " frame " << i + 1;
            previous = turned;
        }
        EXPECT_NEAR(TurnDegrees(start, t.Rotation()), c.turn, 0.05f) << c.name;
    }
}

TEST_F(TweenTest, LookAtFacesThePointFromWhereTheTweenStarts) {
    transform.SetPosition({0.0f, 0.0f, 0.0f});
    TweenLookAt(transform, glm::vec3(10.0f, 0.0f, 0.0f), 0.5).SetDelay(0.5);
    // Moved during the delay. Since the direction is worked out when the delay is over, the object
    // looks from (0,0,10) to (10,0,0), along (10,0,-10), and not along the +x it would have used
    // at creation.
    transform.SetPosition({0.0f, 0.0f, 10.0f});
    test.RunFor(1.5);
    const glm::vec3 expected = glm::normalize(glm::vec3(10.0f, 0.0f, -10.0f));
    EXPECT_NEAR(glm::distance(transform.Forward(), expected), 0.0f, 1e-4f);
}

TEST_F(TweenTest, RotateToTakesTheOtherRotationAtTheStart) {
    Transform& other = world.CreateObject("Leader")->GetTransform();
    other.SetEulerAngles({0.0f, 90.0f, 0.0f});
    TweenRotateTo(transform, other, 0.5).SetDelay(0.5);
    other.SetEulerAngles({0.0f, 180.0f, 0.0f});
    // One frame past the 30-frame delay, so the start has been read. The leader's turn to 180
    // falls before that and counts; the later one to 270 does not.
    test.RunFrames(31);
    other.SetEulerAngles({0.0f, 270.0f, 0.0f});
    test.RunFor(1.0);
    EXPECT_NEAR(YawOf(transform.Forward()), 180.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeRotationsTurnByTheDeltaInOwnAxes) {
    transform.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    TweenLocalRotate(transform, glm::vec3(0.0f, 45.0f, 0.0f), 0.5).SetRelative();
    test.RunFor(1.0);
    // The delta is added to the yaw at the start: 30 + 45 = 75.
    EXPECT_NEAR(YawOf(transform.Forward()), 75.0f, 1e-3f);
}

// ---- Jumps and shakes ----

TEST(TweenJump, HopsAreEvenlyTimedAndLandExactly) {
    struct Case {
        int jumps;
        int frame;  // of a 60-frame linear jump from the origin to (10, 2, 0) with power 3
        float hop;  // height above the straight line at that frame
    };
    // Each hop is a parabola 4 · p · (1 - p) · power over its own share of the time. One jump at
    // frame 15 has p = 0.25, so 4 · 0.25 · 0.75 · 3 = 2.25; with two jumps frame 15 is the top of
    // the first hop, at 3. A boundary between hops, such as frame 20 of three, is back on the
    // straight line.
    const Case cases[] = {{1, 30, 3.0f}, {1, 15, 2.25f}, {2, 15, 3.0f},
                          {2, 30, 0.0f}, {3, 10, 3.0f},  {3, 20, 0.0f}};
    for (const Case& c : cases) {
        TestWorld fresh;
        Transform& t = fresh.GetWorld().CreateObject("Barrel")->GetTransform();
        TweenJump(t, glm::vec3(10.0f, 2.0f, 0.0f), 3.0f, c.jumps, 1.0).SetEase(Ease::Linear);
        fresh.RunFrames(c.frame);
        const float along = static_cast<float>(c.frame) / 60.0f;
        EXPECT_NEAR(t.Position().x, 10.0f * along, 1e-4f);
        EXPECT_NEAR(t.Position().y, 2.0f * along + c.hop, 1e-4f) << c.jumps << " jumps, frame " << c.frame;
        // Completes the remaining frames of the 60, and the landing is compared exactly, without
        // tolerance.
        fresh.RunFrames(60 - c.frame);
        EXPECT_EQ(t.Position(), glm::vec3(10.0f, 2.0f, 0.0f));
    }
}

// Local rotation every frame of a one-second shake on a fresh world.
std::vector<glm::quat> ShakeTrace(uint64_t seed, bool fadeOut, int drawsAfterCreation) {
    TestWorld test;
    Transform& t = test.GetWorld().CreateObject("Pump")->GetTransform();
    t.SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    Random random(seed);
    TweenShakeRotation(t, 1.0, 12.0f, 10, 90.0f, fadeOut, random).SetEase(Ease::Linear);
    // Moves the caller's generator on after the tween was made. If the shake still drew from it
    // while running, the trace would change with the number of these draws.
    for (int i = 0; i < drawsAfterCreation; ++i) {
        random.NextU64();
    }
    std::vector<glm::quat> trace;
    for (int i = 0; i < 60; ++i) {
        test.RunFrames(1);
        trace.push_back(t.LocalRotation());
    }
    return trace;
}

TEST(TweenShake, WobblesWithinItsStrengthAndEndsOnTheStartRotation) {
    const glm::quat start = EulerToQuat({10.0f, 20.0f, 0.0f});
    const std::vector<glm::quat> trace = ShakeTrace(7, false, 0);
    float widest = 0.0f;
    for (const glm::quat& q : trace) {
        widest = std::max(widest, TurnDegrees(start, q));
    }
    // The shake has to use a good part of its 12 degrees and may exceed them by 5 percent at most.
    // Without fading the widest wobble can come at any time, so the whole trace is searched.
    EXPECT_GT(widest, 6.0f);
    EXPECT_LT(widest, 12.0f * 1.05f);
    const glm::quat end = trace.back();
    // The absolute dot product alone would accept the negated quaternion; the component checks
    // after it also want the sign the rotation had before the shake.
    EXPECT_NEAR(std::abs(glm::dot(end, start)), 1.0f, 1e-6f);
    EXPECT_NEAR(end.x, start.x, 1e-6f);
    EXPECT_NEAR(end.y, start.y, 1e-6f);
}

TEST(TweenShake, OffsetsAreDrawnFromTheGeneratorAtCreation) {
    const std::vector<glm::quat> first = ShakeTrace(7, false, 0);
    const std::vector<glm::quat> sameSeedLaterDraws = ShakeTrace(7, false, 50);
    const std::vector<glm::quat> otherSeed = ShakeTrace(8, false, 0);
    ASSERT_EQ(first.size(), sameSeedLaterDraws.size());
    bool differs = false;
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared bit for bit, since the same seed has to give the same shake whatever was drawn
        // afterwards.
        EXPECT_EQ(first[i], sameSeedLaterDraws[i]) << "frame " << i + 1;
        differs = differs || TurnDegrees(first[i], otherSeed[i]) > 0.5f;
    }
    EXPECT_TRUE(differs) << "another seed shakes another way";
}

TEST(TweenShake, FadingOutShrinksTheLaterWobbles) {
    const glm::quat start = EulerToQuat({10.0f, 20.0f, 0.0f});
    const std::vector<glm::quat> trace = ShakeTrace(7, true, 0);
    float early = 0.0f;
    float late = 0.0f;
    for (size_t i = 0; i < trace.size(); ++i) {
        const float turned = TurnDegrees(start, trace[i]);
        // Compares the first 20 frames with the last 15 of the 60. The frames between are left
        // out, so the two groups are well apart on the fading curve.
        if (i < 20) {
            early = std::max(early, turned);
        }
        if (i >= 45) {
            late = std::max(late, turned);
        }
    }
    EXPECT_LT(late, early * 0.5f);
}

// ---- Killing ----

TEST(TweenKill, KillingStopsATweenAndCompletesItOnlyWhenAsked) {
    enum class How { Handle, HandleComplete, Target, TargetComplete, ComponentTarget };
    struct Case {
        const char* name;
        How how;
        int completions;
        bool jumpsToEnd;
    };
    // Completing by a kill calls the completion callback once and jumps to the end; a plain kill
    // leaves the value where it was. The last row kills through a component, which reaches the
    // tweens on its object's transform as well.
    const Case cases[] = {
        {"handle", How::Handle, 0, false},
        {"handle, complete", How::HandleComplete, 1, true},
        {"target", How::Target, 0, false},
        {"target, complete", How::TargetComplete, 1, true},
        {"a component of the target's object", How::ComponentTarget, 0, false},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        GameObject* crate = fresh.GetWorld().CreateObject("Crate");
        auto* gauge = crate->AddComponent<Gauge>();
        Transform& t = crate->GetTransform();
        int completions = 0;
        int updates = 0;
        const Tween tween =
            TweenMoveX(t, 10.0f, 1.0).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
        fresh.RunFrames(15);
        const float before = t.Position().x;
        switch (c.how) {
            case How::Handle:
                tween.Kill();
                break;
            case How::HandleComplete:
                tween.Kill(true);
                break;
            case How::Target:
                // The return value is the number of tweens killed.
                EXPECT_EQ(KillTweens(t), 1) << c.name;
                break;
            case How::TargetComplete:
                EXPECT_EQ(KillTweens(t, true), 1) << c.name;
                break;
            case How::ComponentTarget:
                EXPECT_EQ(KillTweens(*gauge), 1) << c.name;
                break;
        }
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_FALSE(IsTweening(t)) << c.name;
        EXPECT_EQ(t.Position().x, c.jumpsToEnd ? 10.0f : before) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name << ": right away";
        // The tween is already gone, so asking again, even with completion, must neither call back
        // nor move anything.
        tween.Kill(true);
        fresh.RunFor(2.0);
        EXPECT_EQ(completions, c.completions) << c.name << ": never again";
        // One update call for each of the 15 frames before the kill. A completing kill writes the
        // end value without an extra update call.
        EXPECT_EQ(updates, 15) << c.name << ": no update after the kill";
        EXPECT_EQ(t.Position().x, c.jumpsToEnd ? 10.0f : before) << c.name;
    }
}

TEST_F(TweenTest, CompletingADelayedRelativeTweenReadsItsStartAtTheKill) {
    transform.SetPosition({2.0f, 0.0f, 0.0f});
    const Tween tween = TweenMoveX(transform, 5.0f, 0.5).SetRelative().SetDelay(1.0);
    test.RunFrames(10);
    // Still inside the one-second delay, so no start has been read yet. The kill reads it now and
    // ends at 3 + 5 = 8; a start taken at creation would have given 7.
    transform.SetPosition({3.0f, 0.0f, 0.0f});
    tween.Kill(true);
    EXPECT_EQ(X(), 8.0f);
}

TEST(TweenKill, KillingByTargetCoversTheRightTweens) {
    enum class Target { Transform, Component, Object };
    struct Case {
        const char* name;
        Target target;
        bool killsMove;
        bool killsFill;
    };
    // The rules are not symmetric: a component covers its object's transform, while the object
    // covers its transform but not the tweens made on its components.
    const Case cases[] = {
        {"a transform: its own tweens only", Target::Transform, true, false},
        {"a component: its own and its object's transform", Target::Component, true, true},
        {"an object: its own and its transform", Target::Object, true, false},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        GameObject* crate = fresh.GetWorld().CreateObject("Crate");
        auto* gauge = crate->AddComponent<Gauge>();
        const Tween move = TweenMoveX(crate->GetTransform(), 10.0f, 1.0);
        const Tween fill = TweenFill(*gauge, 1.0f, 1.0);
        const Tween elsewhere = TweenMoveX(fresh.GetWorld().CreateObject("Other")->GetTransform(), 1.0f, 1.0);
        // The casts give all three branches one type, which the conditional operator needs, as the
        // classes share only a base. IsTweening and KillTweens thus get the same kind of reference
        // in every case.
        const Object& target = c.target == Target::Transform
                                   ? static_cast<const Object&>(crate->GetTransform())
                               : c.target == Target::Component ? static_cast<const Object&>(*gauge)
                                                               : static_cast<const Object&>(*crate);
        EXPECT_TRUE(IsTweening(target)) << c.name;
        KillTweens(target);
        EXPECT_EQ(move.IsActive(), !c.killsMove) << c.name;
        EXPECT_EQ(fill.IsActive(), !c.killsFill) << c.name;
        EXPECT_TRUE(elsewhere.IsActive()) << c.name;
        EXPECT_FALSE(IsTweening(target)) << c.name;
    }
}

TEST_F(TweenTest, AnOldHandleDoesNotReachTheTweenThatReusedItsSlot) {
    const Tween first = TweenMoveX(transform, 1.0f, 0.1);
    test.RunFor(0.5);
    ASSERT_FALSE(first.IsActive());
    const Tween second = TweenMoveX(transform, 5.0f, 0.5);
    first.Kill();
    // Calls through an ended handle must do nothing. Had the delay of 3 s reached the second
    // tween, it would not have arrived within the one second run below.
    first.SetDelay(3.0).SetEase(Ease::InBack);
    EXPECT_TRUE(second.IsActive());
    EXPECT_NE(first, second);
    test.RunFor(1.0);
    EXPECT_EQ(X(), 5.0f);
}

// ---- Lifetime ----

TEST_F(TweenTest, TweensRunOnInactiveObjectsAndDisabledComponents) {
    auto* gauge = object->AddComponent<Gauge>();
    gauge->SetEnabled(false);
    object->SetActive(false);
    TweenMoveX(transform, 10.0f, 0.5);
    TweenFill(*gauge, 1.0f, 0.5);
    test.RunFor(1.0);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(gauge->fill, 1.0f);
}

TEST(TweenLifetime, TweensDieSilentlyWithTheirTarget) {
    struct Case {
        const char* name;
        bool destroyObject;  // else only the component
        bool moveSurvives;
    };
    const Case cases[] = {{"object destroyed", true, false}, {"component destroyed", false, true}};
    for (const Case& c : cases) {
        TestWorld fresh;
        World& world = fresh.GetWorld();
        GameObject* crate = world.CreateObject("Crate");
        auto* gauge = crate->AddComponent<Gauge>();
        // The watcher sits on another object, because its routine has to outlive the destroyed one
        // in order to record the resumption.
        auto* watcher = world.CreateObject("Watcher")->AddComponent<Gauge>();
        int completions = 0;
        const Tween move = TweenMoveX(crate->GetTransform(), 10.0f, 1.0).OnComplete([&] { ++completions; });
        const Tween fill = TweenFill(*gauge, 1.0f, 1.0).OnComplete([&] { ++completions; });
        watcher->StartRoutine(watcher->AwaitCR(fill));
        fresh.RunFrames(10);
        if (c.destroyObject) {
            world.Destroy(crate);
        } else {
            world.Destroy(gauge);
        }
        // Destroy only marks the target; the tween lives until the flush in frame 11, the same
        // frame in which the waiting routine goes on.
        EXPECT_TRUE(fill.IsActive()) << c.name << ": until the flush";
        fresh.RunFrames(1);
        EXPECT_FALSE(fill.IsActive()) << c.name;
        EXPECT_EQ(move.IsActive(), c.moveSurvives) << c.name;
        EXPECT_EQ(watcher->steps, (std::vector<std::string>{"resumed@11"})) << c.name;
        fresh.RunFor(2.0);
        // Destroying only the component leaves the transform and its tween, so one completion
        // remains. Tweens whose target is destroyed never call back.
        EXPECT_EQ(completions, c.moveSurvives ? 1 : 0) << c.name;
    }
}

TEST_F(TweenTest, ACallbackMayDestroyTheTargetWhoseOtherTweensThenDieSilently) {
    int lateCompletions = 0;
    TweenMoveX(transform, 10.0f, 0.5).OnComplete([&] { world.Destroy(object); });
    const Tween late = TweenMoveY(transform, 10.0f, 1.0).OnComplete([&] { ++lateCompletions; });
    // The first tween completes in frame 30 and requests the destruction from its callback. The
    // flush of that same frame takes the object, so the longer tween is gone once these frames
    // have run.
    test.RunFrames(30);
    EXPECT_FALSE(late.IsActive());
    test.RunFor(1.0);
    EXPECT_EQ(lateCompletions, 0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, UnloadingTheSceneFromAnUpdateCallbackLeavesNoTweenOnDeletedObjects) {
    auto* gauge = object->AddComponent<Gauge>();
    int completions = 0;
    TweenMoveX(transform, 10.0f, 1.0).OnUpdate([&] {
        if (Frame() == 5) {
            // Unloads from inside the tween pass. From here on the object, transform and gauge
            // references are dangling, so the checks at the end read only the counter and the
            // world.
            world.UnloadScene();
        }
    });
    // Made after the first: updated after it in the same pass, by when the transform and gauge are gone.
    TweenMoveY(transform, 10.0f, 1.0).OnComplete([&] { ++completions; });
    TweenFill(*gauge, 1.0f, 1.0).OnComplete([&] { ++completions; });
    test.RunFor(2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

// ---- Callbacks ----

TEST_F(TweenTest, ACompletionCallbackSeesTheExactEndValue) {
    // From 3.3 to 0.7, a float lerp at full progress lands one bit off the end.
    transform.SetPosition({3.3f, 0.0f, 0.0f});
    float seen = 0.0f;
    // 0.37 s is not a whole number of frames and the out-back curve comes down on the end from
    // beyond it, so only writing the end value itself gives exactly 0.7 in the callback.
    TweenMoveX(transform, 0.7f, 0.37).SetEase(Ease::OutBack).OnComplete([&] { seen = X(); });
    test.RunFor(1.0);
    EXPECT_EQ(seen, 0.7f);
}

TEST_F(TweenTest, ATweenStartedFromACompletionCallbackBeginsNextFrameFromTheEnd) {
    int secondDone = 0;
    uint64_t secondFrame = 0;
    TweenMoveX(transform, 10.0f, 0.5).OnComplete([&] {
        // Made in the tween phase of frame 30, so it first moves in frame 31 and, with 30 frames
        // of its own, completes in frame 60. No time is lost between the two.
        TweenMoveX(transform, 20.0f, 0.5).OnComplete([&] {
            ++secondDone;
            secondFrame = Frame();
        });
    });
    test.RunFrames(30);
    EXPECT_EQ(X(), 10.0f);
    test.RunFrames(1);
    EXPECT_GT(X(), 10.0f);
    EXPECT_LT(X(), 20.0f);
    test.RunFor(1.0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(secondFrame, 60u);
}

TEST_F(TweenTest, AnUpdateCallbackMayKillALaterTweenBeforeItMoves) {
    // Declared before the first tween so its callback can capture the handle by reference. The
    // handle is filled in below, before any frame runs and the callback is first called.
    Tween later;
    int laterCompletions = 0;
    TweenMoveX(transform, 10.0f, 0.5).OnUpdate([&] { later.Kill(); });
    later = TweenMoveY(transform, 10.0f, 0.5).OnComplete([&] { ++laterCompletions; });
    test.RunFor(1.0);
    // The earlier tween is updated first and kills the later one in the first frame, so y never
    // leaves 0.
    EXPECT_EQ(transform.Position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(laterCompletions, 0);
}

TEST_F(TweenTest, AKilledTweenDoesNotCompleteEvenWhenItFinishedInTheSameFrame) {
    Tween second;
    int secondCompletions = 0;
    // Both tweens finish in the same frame. All values are written before the completion callbacks
    // are called, so the second has already reached 10 when this kill takes away its callback.
    TweenMoveX(transform, 10.0f, 0.5).OnComplete([&] { second.Kill(); });
    second = TweenMoveY(transform, 10.0f, 0.5).OnComplete([&] { ++secondCompletions; });
    test.RunFor(1.0);
    EXPECT_EQ(secondCompletions, 0);
    EXPECT_EQ(transform.Position().y, 10.0f) << "its property had already reached the end";
}

TEST_F(TweenTest, CallbacksMayMakeManyTweensWhileTheManagerIsUpdating) {
    int made = 0;
    int completions = 0;
    std::vector<GameObject*> crates;
    for (int i = 0; i < 200; ++i) {
        crates.push_back(world.CreateObject("Crate" + std::to_string(i)));
    }
    // The list of crates is captured by copy and so stored within the callback itself. The size
    // check after the loop reads that copy again once 200 more tweens have been added.
    TweenMoveX(transform, 1.0f, 0.5).OnUpdate([&, crates] {
        // Grows the pool while this very callback runs; its captures must stay where they are.
        if (made > 0) {
            return;
        }
        for (GameObject* crate : crates) {
            TweenMoveY(crate->GetTransform(), 1.0f, 0.25).OnComplete([&] { ++completions; });
            ++made;
        }
        EXPECT_EQ(crates.size(), 200u);
    });
    test.RunFrames(1);
    EXPECT_EQ(crates.front()->GetTransform().Position().y, 0.0f)
        << "made in the tween phase, moved next frame";
    // One second covers the 0.25 s of the new tweens and the 0.5 s of the first, so nothing may be
    // left active.
    test.RunFor(1.0);
    EXPECT_EQ(completions, 200);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedCallsCallOnceAfterTheirTime) {
    int calls = 0;
    uint64_t frame = 0;
    DelayedCall(world, 0.5, [&] {
        ++calls;
        frame = Frame();
    });
    // Killed after one frame, long before its time. Each call adds its own amount, so the sum
    // tells which ones ran: 1 + 10 = 11, and a stray call here would show as 100 more.
    const Tween stopped = DelayedCall(world, 0.25, [&] { calls += 100; });
    world.GetClock().SetTimeScale(0.0f);
    DelayedCall(world, 0.1, [&] { calls += 10; }).SetUnscaled();
    test.RunFrames(1);
    world.GetClock().SetTimeScale(1.0f);
    stopped.Kill();
    test.RunFor(1.0);
    EXPECT_EQ(calls, 11);
    // The scaled call gets no time in the frozen frame and needs 30 frames after it, which makes
    // frame 31.
    EXPECT_EQ(frame, 31u) << "frame 1 was frozen";
}

TEST_F(TweenTest, ValueTweensAnimateAnyPropertyThroughItsAccessors) {
    Colour tint{1.0f, 0.0f, 0.0f, 1.0f};
    glm::quat dial(1.0f, 0.0f, 0.0f, 0.0f);
    auto* gauge = object->AddComponent<Gauge>();
    TweenValue<Colour>(
        *gauge, [&] { return tint; }, [&](Colour c) { tint = c; }, Colour{0.0f, 0.0f, 1.0f, 0.5f}, 0.5);
    TweenValue(
        *gauge, [&] { return dial; }, [&](glm::quat q) { dial = q; }, EulerToQuat({0.0f, 0.0f, 350.0f}), 0.5)
        .SetEase(Ease::Linear);
    test.RunFrames(15);
    // A roll of 350 degrees is 10 the other way, so at half time the dial has turned about 5
    // degrees. Going the long way it would be at 175.
    EXPECT_LT(TurnDegrees(dial, glm::quat(1, 0, 0, 0)), 10.0f) << "quaternions take the short way";
    test.RunFrames(15);
    EXPECT_EQ(tint, (Colour{0.0f, 0.0f, 1.0f, 0.5f}));
}

// ---- Input the tweens cannot use ----

TEST_F(TweenTest, TemplatesGetNoTween) {
    // A template is created without a world, while the tween count checked below belongs to the
    // fixture's world. The call gives back the same inactive handle as a default one.
    auto templ = GameObject::CreateTemplate("Barrel");
    const Tween tween = TweenMove(templ->GetTransform(), glm::vec3(1.0f), 0.5);
    EXPECT_EQ(tween, Tween());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(IsTweening(templ->GetTransform()));
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST(TweenInput, BadInputIsReportedAndNeverCrashes) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&, Gauge&, Random&)> make;
        const char* logged;
        bool active;
        float xAfter;  // after two seconds
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Most rows expect a message and a tween that still runs with the bad part replaced or
    // ignored, so x reaches 3 wherever the tween moves it. The rotation tweens leave x at 0. Only
    // the value tween without a setter is refused outright, as it has nothing to write to.
    const Case cases[] = {
        {"not-a-number duration", [=](Transform& t, Gauge&, Random&) { return TweenMoveX(t, 3.0f, kNaN); },
         "TweenMoveX on 'Crate': duration nan", true, 3.0f},
        {"not-a-number delay",
         [=](Transform& t, Gauge&, Random&) { return TweenMoveX(t, 3.0f, 0.5).SetDelay(kNaN); },
         "delay nan is not a number", true, 3.0f},
        {"zero jumps",
         [](Transform& t, Gauge&, Random&) { return TweenJump(t, glm::vec3(3, 0, 0), 1, 0, 0.5); },
         "TweenJump on 'Crate': jumps must be at least 1 (got 0)", true, 3.0f},
        {"shake randomness out of range",
         [](Transform& t, Gauge&, Random& r) { return TweenShakeRotation(t, 0.5, 5, 10, 500, false, r); },
         "randomness must be 0 to 180 degrees (got 500)", true, 0.0f},
        {"From of the wrong type",
         [](Transform& t, Gauge&, Random&) { return TweenMoveX(t, 3.0f, 0.5).From(glm::vec3(9.0f)); },
         "From(vec3) on a float tween", true, 3.0f},
        {"relative look-at",
         [](Transform& t, Gauge&, Random&) {
             return TweenLookAt(t, {1, 0, 1}, 0.5).SetRelative();
         },
         "SetRelative ignored", true, 0.0f},
        {"a value tween without a setter",
         [](Transform&, Gauge& g, Random&) {
             return TweenValue<float>(
                 g, [] { return 0.0f; }, nullptr, 1.0f, 0.5);
         },
         "of 'Crate': the property has no getter or no setter", false, 0.0f},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        GameObject* crate = fresh.GetWorld().CreateObject("Crate");
        Random random(3);
        const Tween tween = c.make(crate->GetTransform(), *crate->AddComponent<Gauge>(), random);
        // Checked before any frame runs, so the report has to come from the call that received the
        // bad input.
        EXPECT_TRUE(fresh.LogContains(c.logged)) << c.name;
        EXPECT_EQ(tween.IsActive(), c.active) << c.name;
        // Two seconds outlast the 0.5 s tweens, so x is read once they have ended.
        fresh.RunFor(2.0);
        EXPECT_EQ(crate->GetTransform().Position().x, c.xAfter) << c.name;
    }
}

}  // namespace
}  // namespace platform
