/*
 * Checks that play time becomes whole minutes, that time away is left out, and that a part minute
 * and the counters outlive a restart. The clock tests drive frames through a TestWorld holding a
 * FrameScene and read the minutes back through GameManager. A restart is played by destroying one
 * world and building another over the same MemoryStore, so the store is declared before both.
 * Values meant to be found at the start have to be in the store before the world is built.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "frame/game_manager.h"
#include "frame/tests/frame_test_support.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"

namespace {

using frame_testing::FrameScene;
using platform::MemoryStore;
using platform::testing::TestWorld;

// Holds for the 1/60 s frames a TestWorld starts with: 60 frames a second times 60 seconds.
constexpr int kFramesPerMinute = 3600;

TEST(PlayClock, CountsAMinuteOnTheFrameWhereSixtySecondsOfPlayEnd) {
    TestWorld test;
    FrameScene scene(test.GetWorld());
    test.RunFrames(kFramesPerMinute - 1);
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 0);
    test.RunFrames(1);
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 1);
    EXPECT_EQ(test.Store().GetInt("session-minutes"), 1);
    EXPECT_TRUE(test.LogContains("[TARN][ANALYTICS] Session time: 1"));
    test.RunFrames(kFramesPerMinute - 1);
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 1);
    test.RunFrames(1);
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 2);
}

TEST(PlayClock, APartMinuteLeftWithTheAppCarriesOverARestart) {
    MemoryStore store;
    {
        TestWorld first(store);
        FrameScene scene(first.GetWorld());
        first.RunFor(59.0);
        // The carry is written only when the player leaves, not while playing.
        EXPECT_FALSE(store.HasKey("session-carry-seconds"));
        first.LeaveApp();
    }
    EXPECT_FLOAT_EQ(store.GetFloat("session-carry-seconds"), 59.0f);
    TestWorld second(store);
    FrameScene scene(second.GetWorld());
    // The carried 59 s plus 59 frames make 59.98 s, just short of a minute; the sixtieth frame
    // completes it.
    second.RunFrames(59);
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 0);
    second.RunFrames(1);
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 1);
}

TEST(PlayClock, TimeAwayFromTheAppIsNeverPlayTime) {
    struct Case {
        const char* name;
        // Leaves, stays away, comes back.
        void (*away)(TestWorld&);
    };
    const Case cases[] = {
        {"frames keep coming while paused",
         [](TestWorld& test) {
             test.LeaveApp();
             // An hour of one-second frames, then back to the normal rate.
             test.SetFrameSeconds(1.0);
             test.RunFor(3600.0);
             test.SetFrameSeconds(1.0 / 60.0);
             test.ReturnToApp();
         }},
        {"suspended for an hour, the first frame back spans it all",
         [](TestWorld& test) {
             test.LeaveApp();
             test.ReturnToApp();
             // One frame 3600 s long stands for the whole absence; counted as play it would add to
             // the 30 s already there and finish a minute at once.
             test.GetWorld().Tick(3600.0);
         }},
        {"only the focus goes",
         [](TestWorld& test) {
             test.GetWorld().NotifyFocus(false);
             // Frames go on for 120 s without focus, enough for two minutes if losing focus alone
             // did not stop the clock.
             test.RunFor(120.0);
             test.GetWorld().NotifyFocus(true);
         }},
        {"only paused, the first frame back spans the pause",
         [](TestWorld& test) {
             // No frame runs between the two notices, so the pause has to be remembered until the
             // 900 s frame arrives.
             test.GetWorld().NotifyPause(true);
             test.GetWorld().NotifyPause(false);
             test.GetWorld().Tick(900.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld test;
        FrameScene scene(test.GetWorld());
        test.RunFor(30.0);
        c.away(test);
        EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 0);
        // Exactly 30 s of play remain until the minute, however long the absence was.
        EXPECT_NEAR(scene.manager->SessionTimer(), 30.0, 1.0 / 60.0 + 1e-9);
        // The limit of 31 s is the 30 s still to play plus one to spare, so a clock that had lost
        // more than that would not reach the minute in time.
        EXPECT_TRUE(test.RunUntil(
            [] { return GameManager::SessionMinutes(platform::testing::RunningProcess()) == 1; }, 31.0));
        EXPECT_NEAR(scene.manager->SessionTimer(), 0.0, 1.0 / 60.0 + 1e-9);
    }
}

TEST(PlayClock, AStoredCarryThatIsNoPlausiblePartMinuteStartsTheMinuteOver) {
    struct Case {
        float carry;
        int frames;
        int minutes;
        // Tells a dropped carry from a kept one where the minutes alone cannot: -5 s gives 0
        // minutes after 60 frames either way.
        bool refused;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A kept carry is added to the frames played: 59.5 s and 30 frames of 1/60 s make 60 s, one
    // minute. With 150 s the first frame counts one and leaves about 90, the second counts another
    // and leaves about 30, so the third adds none.
    const Case cases[] = {
        {std::nanf(""), 60, 0, true},
        {inf, 60, 0, true},
        {-inf, 60, 0, true},
        // 1e30 - 60 is 1e30 again in float: it would count a minute every frame for ever.
        {1e30f, 600, 0, true},
        {-5.0f, 60, 0, true},
        {86401.0f, 60, 0, true},
        {59.5f, 29, 0, false},
        {59.5f, 30, 1, false},
        // A carry above a minute is real: the excess counts on the following frames, one minute a frame.
        {90.0f, 1, 1, false},
        {150.0f, 2, 2, false},
        {150.0f, 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carry);
        MemoryStore store;
        store.SetFloat("session-carry-seconds", c.carry);
        TestWorld test(store);
        FrameScene scene(test.GetWorld());
        test.RunFrames(c.frames);
        EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), c.minutes)
            << c.frames << " frames";
        EXPECT_EQ(test.LogContains("Stored session carry"), c.refused);
    }
}

TEST(Counters, LiveInTheStoreUnderTheirKeysAndSurviveARestart) {
    MemoryStore store;
    {
        TestWorld first(store);
        EXPECT_EQ(GameManager::TotalDrillersBought(platform::testing::RunningProcess()), 0);
        // Each step reads the stored total and writes it back one higher, so two steps from 0 must
        // give 2.
        GameManager::SetTotalDrillersBought(
            platform::testing::RunningProcess(),
            GameManager::TotalDrillersBought(platform::testing::RunningProcess()) + 1);
        GameManager::SetTotalDrillersBought(
            platform::testing::RunningProcess(),
            GameManager::TotalDrillersBought(platform::testing::RunningProcess()) + 1);
        GameManager::SetTotalOilDrills(platform::testing::RunningProcess(), 7);
        GameManager::SetTotalConstructionsBought(platform::testing::RunningProcess(), 3);
        GameManager::SetSessionMinutes(platform::testing::RunningProcess(), 12);
        first.RunFrames(1);
    }
    TestWorld second(store);
    EXPECT_EQ(GameManager::TotalDrillersBought(platform::testing::RunningProcess()), 2);
    EXPECT_EQ(store.GetInt("total-driller-bought"), 2);
    EXPECT_EQ(store.GetInt("total-drill-count"), 7);
    EXPECT_EQ(store.GetInt("total-construction-count"), 3);
    EXPECT_EQ(store.GetInt("session-minutes"), 12);
}

}  // namespace
