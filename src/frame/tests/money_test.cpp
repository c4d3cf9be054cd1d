/*
 * Checks the money balance from three sides: the text made from an amount, the arithmetic at the
 * 32-bit limits, and what the store keeps. Tests reach the balance by building a CurrentGame from
 * the running process on each use, while a TestWorld is alive, so the state lives in the store and
 * not in that object. The label in FrameScene is filled only once a frame has run, which is why
 * tests run one before checking it.
 */
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "frame/current_game.h"
#include "frame/game_manager.h"
#include "frame/main_hud.h"
#include "frame/tests/frame_test_support.h"
#include "platform/store/pref_entry.h"
#include "platform/testing/test_world.h"

namespace {

using frame_testing::FrameScene;
using platform::testing::TestWorld;

TEST(MoneyText, ShowsPlainIntegersBelowAThousandAndRoundedTenthsOfThousandsAbove) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // Amounts from 1000 up are rounded to tenths of a thousand: 12345 is 123.45 tenths, rounds to
    // 123 and reads 12.3K. K is the largest unit, so 999950 becomes 1000.0K, and negative amounts
    // keep all their digits.
    const Case cases[] = {
        {0, "0"},
        {400, "400"},
        {999, "999"},
        {1000, "1.0K"},
        {1040, "1.0K"},
        // Exact ties round away from zero, which a float quotient (1.0499999) would not.
        {1050, "1.1K"},
        {1060, "1.1K"},
        {1250, "1.3K"},
        {1949, "1.9K"},
        {1950, "2.0K"},
        {2500, "2.5K"},
        {12345, "12.3K"},
        {999949, "999.9K"},
        {999950, "1000.0K"},
        {2000000, "2000.0K"},
        {INT32_MAX, "2147483.6K"},
        {-5, "-5"},
        {-1500, "-1500"},
        {INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainHud::MoneyText(c.value), c.text) << c.value;
    }
}

// Declaration order matters: scene is built from the world inside test, so test has to be
// constructed first and destroyed last.
struct MoneyTest : ::testing::Test {
    TestWorld test;
    FrameScene scene{test.GetWorld()};
};

TEST_F(MoneyTest, AFreshStoreShowsFourHundredAndNoPlayMinutes) {
    test.RunFrames(1);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), 400);
    EXPECT_EQ(scene.moneyLabel->text, "400");
    EXPECT_EQ(GameManager::SessionMinutes(platform::testing::RunningProcess()), 0);
}

TEST_F(MoneyTest, AddingAndSubtractingStickAtTheThirtyTwoBitLimits) {
    struct Case {
        int32_t start;
        // Held in 64 bits because 1 << 40 cut to 32 bits would be 0, and the last case would then
        // leave the balance at 0 rather than at the limit.
        int64_t added;
        int32_t balance;
        const char* text;
    };
    const Case cases[] = {
        {2147483000, 1000, INT32_MAX, "2147483.6K"},
        {INT32_MAX, 1, INT32_MAX, "2147483.6K"},
        {INT32_MAX - 10, 125, INT32_MAX, "2147483.6K"},
        {400, 1000, 1400, "1.4K"},
        {-100, 50, -50, "-50"},
        {INT32_MIN + 5, -100, INT32_MIN, "-2147483648"},
        {0, int64_t{1} << 40, INT32_MAX, "2147483.6K"},
    };
    test.RunFrames(1);
    for (const Case& c : cases) {
        CurrentGame(platform::testing::RunningProcess()).money = c.start;
        CurrentGame(platform::testing::RunningProcess()).money += c.added;
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), c.balance)
            << c.start << " + " << c.added;
        // No frame runs between the write and this check, so a started HUD has to update the label
        // as part of the write itself.
        EXPECT_EQ(scene.moneyLabel->text, c.text) << c.start << " + " << c.added;
        CurrentGame(platform::testing::RunningProcess()).money = c.start;
        // Subtracting the negated amount must give the same balance as adding it: 400 - (-1000) is
        // 1400 again.
        CurrentGame(platform::testing::RunningProcess()).money -= -c.added;
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), c.balance)
            << c.start << " - " << -c.added;
    }
    // The balance stays an integer in the store, whatever it went through.
    const auto entry = test.Store().Find(CurrentGame::kMoneyKey);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Kind(), platform::PrefKind::Int);
}

TEST_F(MoneyTest, TheSpaceKeyAddsAThousandOnceAndNeverWraps) {
    test.RunFrames(1);
    test.PressKey("Space");
    test.RunFrames(1);
    EXPECT_EQ(test.Store().GetInt("money"), 1400);
    EXPECT_EQ(scene.moneyLabel->text, "1.4K");
    test.RunFrames(3);
    EXPECT_EQ(test.Store().GetInt("money"), 1400) << "a press lasts one frame";

    CurrentGame(platform::testing::RunningProcess()).money = INT32_MAX - 10;
    test.PressKey("Space");
    test.RunFrames(1);
    EXPECT_EQ(test.Store().GetInt("money"), INT32_MAX);
}

TEST(Money, AWriteBeforeTheHudExistsIsStoredAndShownOnceTheHudStarts) {
    TestWorld test;
    CurrentGame(platform::testing::RunningProcess()).money = 5000;
    EXPECT_EQ(test.Store().GetInt("money"), 5000);

    FrameScene scene(test.GetWorld(), false);
    EXPECT_EQ(scene.moneyLabel->text, "");
    test.RunFrames(1);
    EXPECT_EQ(scene.moneyLabel->text, "5.0K");
}

TEST(Money, TheBalanceSurvivesARestartAndReturnsToFourHundredOnceEverythingIsErased) {
    platform::MemoryStore store;
    {
        TestWorld first(store);
        FrameScene scene(first.GetWorld());
        first.PressKey("Space");
        first.RunFrames(2);
    }
    {
        TestWorld second(store);
        FrameScene scene(second.GetWorld());
        second.RunFrames(1);
        EXPECT_EQ(scene.moneyLabel->text, "1.4K");
        // The entries go without passing through CurrentGame, so the next read has to fall back to
        // 400 and not repeat a remembered 1400.
        store.DeleteAll();
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), 400);
    }
}

}  // namespace
