/*
 * Checks FormatEventLine by comparing its whole output with a literal line for each ServiceEvent
 * in a table, so key order, spacing, escapes and number digits are all pinned.
 */
#include "app/event_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using platform::ServiceEvent;

TEST(AppEventLine, WritesOneObjectWithOnlyTheFieldsTheServiceTakes) {
    // The cases turn on what is easily lost: no level or no params leaves the key out, 3.0 keeps
    // its fraction, and -9007199254740993, one past 2^53 in size, must not pass through a double,
    // which would round it to -9007199254740992.
    struct Case {
        ServiceEvent event;
        std::string line;
    };
    // clang-format off
    const Case cases[] = {
        {{61, 1.016, "publisher", "PlayTime", 1, {{"progress", int64_t{0}}}},
         R"({"frame": 61, "time": 1.016, "service": "publisher", "name": "PlayTime", "level": 1, )"
         R"("params": [["progress", 0]]})"},
        {{7, 2.0, "crash", "Breadcrumb \"shop\"\n", std::nullopt, {}},
         R"({"frame": 7, "time": 2.0, "service": "crash", "name": "Breadcrumb \"shop\"\n"})"},
        {{3, 0.05, "ads", "RewardedShown", std::nullopt,
          {{"placement", std::string("double-money")}, {"ratio", 0.1 + 0.2}, {"whole", 3.0},
           {"granted", true}}},
         R"({"frame": 3, "time": 0.05, "service": "ads", "name": "RewardedShown", "params": [)"
         R"(["placement", "double-money"], ["ratio", 0.30000000000000004], ["whole", 3.0], )"
         R"(["granted", true]]})"},
        {{1, 1.0 / 60.0, "review", "Asked", -2,
          {{"c", std::string("\x01")}, {"big", int64_t{-9007199254740993}}}},
         R"({"frame": 1, "time": 0.016666666666666666, "service": "review", "name": "Asked", "level": -2, )"
         R"("params": [["c", "\u0001"], ["big", -9007199254740993]]})"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(FormatEventLine(c.event, c.event.time), c.line);
}

}  // namespace
}  // namespace app
