#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The game's local time is the wall clock read as UTC: no time-zone database and no daylight saving, so
/// a run shows the same dates on every machine. Times are seconds since the Unix epoch.

/// "YYYY-MM-DDTHH:MM:SS" of `secondsSinceEpoch`, the fraction dropped; the text form stored dates use.
std::string FormatDateTime(double secondsSinceEpoch);
/// Exactly "YYYY-MM-DDTHH:MM:SS" (digits only, a real calendar date, not before 1970); none otherwise.
std::optional<double> ParseDateTime(std::string_view text);
/// "YYYY-MM-DD" (midnight) or "YYYY-MM-DDTHH:MM:SS", with the same checks as ParseDateTime.
std::optional<double> ParseDateOrDateTime(std::string_view text);
/// The day of the month, 1 to 31.
int DayOfMonth(double secondsSinceEpoch);

}  // namespace platform
