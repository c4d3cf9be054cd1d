/*
 * Pins down the conversion between seconds since 1970 and the text form YYYY-MM-DDTHH:MM:SS, in
 * both directions. Formatting takes a count of seconds and parsing returns an optional, so a
 * refused text is an empty result and not a special number. The tests go from known instants
 * through round trips to malformed texts, then to the looser parser that also takes a bare date.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/date_time.h"

namespace {

using platform::Clock;
using platform::DayOfMonth;
using platform::FormatDateTime;
using platform::ParseDateOrDateTime;
using platform::ParseDateTime;

TEST(DateTimeTest, TheDefaultWallClockStartIsNewYear2026) {
    EXPECT_EQ(FormatDateTime(Clock::kDefaultWallClockStart), "2026-01-01T00:00:00");
    EXPECT_EQ(DayOfMonth(Clock::kDefaultWallClockStart), 1);
}

TEST(DateTimeTest, TextFormRoundTripsAndDropsTheFraction) {
    const auto parsed = ParseDateTime("2026-02-28T23:59:59");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(FormatDateTime(*parsed), "2026-02-28T23:59:59");
    // 0.999 s later is still the same second, so the text must not round up; a full second rolls
    // over to March because 2026 is not a leap year.
    EXPECT_EQ(FormatDateTime(*parsed + 0.999), "2026-02-28T23:59:59");
    EXPECT_EQ(FormatDateTime(*parsed + 1.0), "2026-03-01T00:00:00");
    EXPECT_EQ(DayOfMonth(*parsed), 28);
    EXPECT_EQ(DayOfMonth(*parsed + 1.0), 1);
    EXPECT_EQ(FormatDateTime(0), "1970-01-01T00:00:00");
    // 19782 days of 86400 s give 1709164800, and noon adds 43200. An empty optional never equals a
    // number, so this also fails if parsing does.
    EXPECT_EQ(ParseDateTime("2024-02-29T12:00:00"), 1709208000.0);
}

TEST(DateTimeTest, OnlyTheExactFormOfARealDateParses) {
    struct Case {
        const char* text;
        bool parses;
    };
    // Each refused text breaks one thing: a field out of range, a day its month lacks, an instant
    // before 1970, a wrong separator, or a wrong length. "+026" has the right length but a sign
    // where a digit belongs, which a lenient number reader could let through.
    const Case cases[] = {
        {"2026-01-01T00:00:00", true},
        {"2026-13-01T00:00:00", false},
        {"2026-02-30T00:00:00", false},
        {"2025-02-29T00:00:00", false},
        {"1969-12-31T23:59:59", false},
        {"2026-01-01 00:00:00", false},
        {"2026-01-01T24:00:00", false},
        {"2026-01-01T00:60:00", false},
        {"2026-01-01T00:00:60", false},
        {"2026-1-01T00:00:00", false},
        {"2026-01-01T00:00:00Z", false},
        {"not a date", false},
        {"", false},
        {"+026-01-01T00:00:00", false},
        {"2026-00-01T00:00:00", false},
        {"2026-01-00T00:00:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDateTime(c.text).has_value(), c.parses) << c.text;
}

TEST(DateTimeTest, ADateAloneMeansMidnight) {
    EXPECT_EQ(ParseDateOrDateTime("2026-02-03"), ParseDateTime("2026-02-03T00:00:00"));
    EXPECT_EQ(ParseDateOrDateTime("2026-02-03T09:00:00"), ParseDateTime("2026-02-03T09:00:00"));
    EXPECT_FALSE(ParseDateOrDateTime("2026-13-01").has_value());
    EXPECT_FALSE(ParseDateOrDateTime("2026-02-30").has_value());
    EXPECT_FALSE(ParseDateOrDateTime("1969-12-31").has_value());
    // The strict parser still insists on a time part.
    EXPECT_FALSE(ParseDateTime("2026-02-03").has_value());
}

}  // namespace
