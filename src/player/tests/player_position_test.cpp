/*
 * Tests how the player's position is kept as a JSON record in the preferences. Reading returns the
 * caller's fallback when the record is absent or unusable, and logs an error only when it is
 * unusable. Each test, and each row of unusable records, has its own world, so stored text and log
 * counts start from nothing.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/json_text.h"
#include "platform/testing/test_world.h"
#include "player/player_position.h"

namespace {

// Not zero in x, so the fallback cannot be confused with a record read as zeros.
constexpr glm::vec3 kFallback{-10.0f, 0.0f, 0.0f};

TEST(PlayerPosition, AnUnreadableRecordStartsAtTheDefaultWithOneErrorNamingTheKey) {
    struct Case {
        const char* what;
        std::string stored;
    };
    // One bad member spoils the whole record: the good ones are not mixed with the fallback. The
    // last row opens 1048576 arrays, which would exhaust the stack of a parser that recursed once
    // per level without a limit.
    const Case cases[] = {
        {"truncated", R"({"x": 1.5, "y": 0, )"},
        {"an array", "[]"},
        {"a null member", R"({"x": null, "y": 0, "z": 2})"},
        {"a string member", R"({"x": "3", "y": 0, "z": 2})"},
        {"a missing member", R"({"x": 3, "y": 0})"},
        {"absurdly far", R"({"x": 1e30, "y": 0, "z": 2})"},
        {"just past a million", R"({"x": 0, "y": 0, "z": -1000001})"},
        {"a bare number", "5"},
        {"empty text", ""},
        {"deep nesting", std::string(1 << 20, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::TestWorld test;
        test.GetProcess().Prefs().SetString(player::kPlayerPositionKey, c.stored);
        EXPECT_EQ(player::ReadStoredPosition(platform::testing::RunningProcess(), kFallback), kFallback);
        EXPECT_EQ(test.LogCount("'PlayerPosition'"), 1u);
    }
}

TEST(PlayerPosition, AStoredPositionReadsBackExactlyAndNoKeyIsNoComplaint) {
    platform::testing::TestWorld test;
    EXPECT_EQ(player::ReadStoredPosition(platform::testing::RunningProcess(), kFallback), kFallback);
    EXPECT_EQ(test.LogCount("PlayerPosition"), 0u);

    // The z value lies just inside the limit of a million that the previous test steps over with
    // -1000001.
    player::StorePosition(platform::testing::RunningProcess(), {4.63f, -0.0199999809f, 999999.0f});
    EXPECT_EQ(player::ReadStoredPosition(platform::testing::RunningProcess(), kFallback),
              glm::vec3(4.63f, -0.0199999809f, 999999.0f));
    // The text for y is shorter than the literal stored above but still parses to the same float,
    // so the comparison before it can be exact.
    EXPECT_EQ(test.GetProcess().Prefs().GetString(player::kPlayerPositionKey),
              R"({"x":4.63,"y":-0.01999998,"z":999999.0})");
}

TEST(PlayerPosition, NotANumberIsNeverWritten) {
    platform::testing::TestWorld test;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // JSON has no form for NaN or infinity, so each such member is stored as 0 while the finite y
    // keeps its 1, and the record stays readable.
    player::StorePosition(platform::testing::RunningProcess(), {nan, 1.0f, -infinity});
    const std::string stored = test.GetProcess().Prefs().GetString(player::kPlayerPositionKey);
    platform::Json record;
    platform::JsonProblem problem;
    ASSERT_TRUE(platform::ParseJson(stored, record, problem)) << stored;
    for (const char* member : {"x", "y", "z"}) {
        ASSERT_TRUE(record[member].is_number()) << stored;
        EXPECT_TRUE(std::isfinite(record[member].get<double>())) << stored;
    }
    EXPECT_EQ(player::ReadStoredPosition(platform::testing::RunningProcess(), kFallback),
              glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(test.LogCount("PlayerPosition"), 0u);
}

}  // namespace
