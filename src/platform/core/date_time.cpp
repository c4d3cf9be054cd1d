/*
 * Converts between seconds since the Unix epoch and fixed-width date text, with no time zone or
 * fraction. Formatting and DayOfMonth split the seconds into a calendar date and a second of the
 * day, while both parsers share one strict routine that yields nothing on malformed input.
 */
#include "platform/core/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr int64_t kSecondsPerDay = 86400;

struct Split {
    year_month_day date;
    int64_t secondOfDay = 0;
};

// Fractions round down, also below zero: -0.5 becomes -1, which gives day 0 and second -1, then
// day -1 and second 86399, or 1969-12-31 23:59:59.
Split SplitSeconds(double secondsSinceEpoch) {
    const auto whole = static_cast<int64_t>(std::floor(secondsSinceEpoch));
    // Floor division, so an instant before midnight belongs to its own day.
    int64_t day = whole / kSecondsPerDay;
    int64_t second = whole % kSecondsPerDay;
    if (second < 0) {
        second += kSecondsPerDay;
        --day;
    }
    return {year_month_day{sys_days{days{day}}}, second};
}

/// The digits of text[from, from + count) as a number; none when any is not a digit.
std::optional<int> Digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Reads YYYY-MM-DD, followed by THH:MM:SS when withTime is set. The exact length is checked first
// because the fixed indexes below rely on it.
std::optional<double> Compose(std::string_view text, bool withTime) {
    if (text.size() != (withTime ? 19u : 10u) || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    // Years before 1970 are refused, so a parsed result is never negative, although FormatDateTime
    // can print such dates.
    if (!year || !month || !day || *year < 1970)
        return std::nullopt;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // Rejects days the calendar lacks, such as 2023-02-29.
    if (!date.ok())
        return std::nullopt;
    int64_t secondOfDay = 0;
    if (withTime) {
        if (text[10] != 'T' || text[13] != ':' || text[16] != ':')
            return std::nullopt;
        const auto hour = Digits(text, 11, 2);
        const auto minute = Digits(text, 14, 2);
        const auto second = Digits(text, 17, 2);
        // A leap second written as 60 is refused too.
        if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
            return std::nullopt;
        secondOfDay = int64_t{*hour} * 3600 + int64_t{*minute} * 60 + *second;
    }
    const int64_t day0 = sys_days{date}.time_since_epoch().count();
    // For 1970-01-02T01:00:05 this is 1 * 86400 + 3605 = 90005.
    return static_cast<double>(day0 * kSecondsPerDay + secondOfDay);
}

}  // namespace

std::string FormatDateTime(double secondsSinceEpoch) {
    const Split split = SplitSeconds(secondsSinceEpoch);
    const int64_t s = split.secondOfDay;
    char text[32];
    // A four-digit year gives 19 characters, the length ParseDateTime requires.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(split.date.year()),
                  static_cast<unsigned>(split.date.month()), static_cast<unsigned>(split.date.day()),
                  static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

std::optional<double> ParseDateTime(std::string_view text) {
    return Compose(text, true);
}

std::optional<double> ParseDateOrDateTime(std::string_view text) {
    // Length alone picks the form; a bare date means its midnight, and any length other than 10 or
    // 19 fails in Compose.
    return text.size() == 10 ? Compose(text, false) : Compose(text, true);
}

int DayOfMonth(double secondsSinceEpoch) {
    return static_cast<int>(static_cast<unsigned>(SplitSeconds(secondsSinceEpoch).date.day()));
}

}  // namespace platform
