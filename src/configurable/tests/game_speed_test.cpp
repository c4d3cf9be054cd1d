/*
 * Pins down how a time scale reaches the world clock: first the clock's own filtering of requested
 * scales, then a config writing its gameSpeed into that clock in each frame step. The tests lean
 * on the order within a frame: the delta comes from the scale in force when the frame begins and
 * components write afterwards, so a write shows in DeltaTime one frame later. Table rows build a
 * fresh clock or world each, so no scale or log line carries over from row to row.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "configurable/fields_config.h"
#include "configurable/tests/configurable_test_kit.h"
#include "platform/core/clock.h"

namespace configurable_tests {
namespace {

using platform::TimeScaleChange;
using GameSpeedTest = ConfigurableFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Sets the time scale in its own frame step, as a slow-motion toggle would.
class ScaleWriter : public platform::Component {
public:
    float scale = 1.0f;
    // The delta of the current frame is already fixed here, so the write counts from the next
    // frame on, and a component that updates later in the same frame can still replace it.
    void OnUpdate() override { GetWorld()->GetClock().SetTimeScale(scale); }
};

TEST(ClockTest, RefusesWhatIsNotANumberAndStopsAtZero) {
    struct Case {
        float requested;
        TimeScaleChange change;
        float inForce;  // starting from 0.5
    };
    const Case cases[] = {
        {2.0f, TimeScaleChange::Applied, 2.0f},        {0.0f, TimeScaleChange::Applied, 0.0f},
        {-0.5f, TimeScaleChange::ClampedToZero, 0.0f}, {-kInfinity, TimeScaleChange::Rejected, 0.5f},
        {kInfinity, TimeScaleChange::Rejected, 0.5f},  {kNaN, TimeScaleChange::Rejected, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        platform::Clock clock;
        // 0.5 differs from the applied and clamped results in the table, so a rejected request
        // shows as 0.5 still in force.
        clock.SetTimeScale(0.5f);
        EXPECT_EQ(clock.SetTimeScale(c.requested), c.change);
        EXPECT_EQ(clock.TimeScale(), c.inForce);
        // Puts the scale to use: a NaN or infinite scale let through would turn up in Time, a
        // negative one in DeltaTime.
        clock.BeginFrame(0.1);
        EXPECT_TRUE(std::isfinite(clock.Time()));
        EXPECT_GE(clock.DeltaTime(), 0.0);
    }
}

TEST_F(GameSpeedTest, GameSpeedIsImposedInEveryFrameStep) {
    config->gameSpeed = 0.5f;
    test.RunFrames(1);
    EXPECT_FLOAT_EQ(World().GetClock().TimeScale(), 0.5f);
    // The first frame began before the config had written 0.5, so the delta is checked only after
    // a second one.
    test.RunFrames(1);
    EXPECT_DOUBLE_EQ(World().GetClock().DeltaTime(), 0.5 / 60.0);

    // A change from elsewhere holds for the frame it reaches, then the config takes the clock back.
    World().GetClock().SetTimeScale(3.0f);
    test.RunFrames(1);
    // The frame began with 3.0 in force and ran at 3 / 60 = 0.05; the config's update then put 0.5
    // back, which is why delta and scale disagree here.
    EXPECT_DOUBLE_EQ(World().GetClock().DeltaTime(), 3.0 / 60.0);
    EXPECT_FLOAT_EQ(World().GetClock().TimeScale(), 0.5f);
    test.RunFrames(1);
    EXPECT_DOUBLE_EQ(World().GetClock().DeltaTime(), 0.5 / 60.0);

    // A disabled config imposes nothing.
    config->SetEnabled(false);
    World().GetClock().SetTimeScale(3.0f);
    test.RunFrames(2);
    EXPECT_FLOAT_EQ(World().GetClock().TimeScale(), 3.0f);
}

TEST(GameSpeed, TheLastWriterOfTheFrameSetsTheNextFramesScale) {
    RegisterTestTypes();
    struct Case {
        const char* name;
        bool writerFirst;  // the writer is created (and so updates) before the second config
        float inForce;
    };
    const Case cases[] = {{"a later config overrides an earlier writer", true, 2.0f},
                          {"a later writer overrides the configs", false, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TestWorld fresh;
        platform::World& world = fresh.GetWorld();
        world.CreateObject("First")->AddComponent<FieldsConfig>()->gameSpeed = 0.5f;
        const auto addWriter = [&] {
            world.CreateObject("Slowmo")->AddComponent<ScaleWriter>()->scale = 0.25f;
        };
        if (c.writerFirst) {
            addWriter();
        }
        world.CreateObject("Second")->AddComponent<FieldsConfig>()->gameSpeed = 2.0f;
        if (!c.writerFirst) {
            addWriter();
        }
        // Each frame writes in creation order: 0.5, 0.25, 2.0 in the first row, which leaves 2.0,
        // and 0.5, 2.0, 0.25 in the second, which leaves 0.25.
        fresh.RunFrames(2);
        EXPECT_FLOAT_EQ(world.GetClock().TimeScale(), c.inForce);
    }
}

TEST(GameSpeed, ABadGameSpeedNeverReachesTheClockAndIsLoggedOnce) {
    RegisterTestTypes();
    struct Case {
        float gameSpeed;
        float inForce;  // after a speed of 0.5 was in force
        const char* logged;
    };
    const Case cases[] = {
        {kNaN, 0.5f,
         "[TARN] FieldsConfig on 'Config': gameSpeed nan is not a finite number; the time scale stays at "
         "0.5"},
        {kInfinity, 0.5f, "gameSpeed inf is not a finite number; the time scale stays at 0.5"},
        {-2.0f, 0.0f, "[TARN] FieldsConfig on 'Config': gameSpeed -2 is below 0; the time scale is 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        platform::testing::TestWorld fresh;
        auto* speed = fresh.GetWorld().CreateObject("Config")->AddComponent<FieldsConfig>();
        speed->gameSpeed = 0.5f;
        fresh.RunFrames(1);
        speed->gameSpeed = c.gameSpeed;
        // Thirty frames with the same bad value must give one log line, so the report hangs on the
        // value turning bad and not on the frame.
        fresh.RunFrames(30);
        const platform::Clock& clock = fresh.GetWorld().GetClock();
        EXPECT_FLOAT_EQ(clock.TimeScale(), c.inForce);
        EXPECT_TRUE(std::isfinite(clock.Time()));
        EXPECT_GE(clock.DeltaTime(), 0.0);
        EXPECT_EQ(fresh.LogCount(c.logged), 1u);

        // Mended and broken again, it is reported again.
        speed->gameSpeed = 1.0f;
        fresh.RunFrames(1);
        speed->gameSpeed = c.gameSpeed;
        fresh.RunFrames(1);
        // Counts by the prefix the messages share; the total is 2 because the first report is
        // still in this world's log.
        EXPECT_EQ(fresh.LogCount("[TARN] FieldsConfig on 'Config': gameSpeed"), 2u);
    }
}

TEST_F(GameSpeedTest, ASpeedOfZeroFreezesScaledTimeWithoutAComplaint) {
    config->gameSpeed = 0.0f;
    test.RunFrames(1);
    // Read after one frame, because that frame still ran at the scale from before the config wrote
    // 0. The ten frames after it each add a delta of 0, so exact equality holds.
    const double frozenAt = World().GetClock().Time();
    test.RunFrames(10);
    EXPECT_EQ(World().GetClock().Time(), frozenAt);
    EXPECT_FALSE(test.LogContains("[TARN] FieldsConfig"));
}

}  // namespace
}  // namespace configurable_tests
