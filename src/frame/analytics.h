#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/crash_reporting.h"

namespace platform {
class Process;
}

/// The game's single entry point for gameplay analytics. Every event goes to the publisher's analytics
/// with the play minutes as its level, and to crash reporting (once that service is ready) with "level"
/// as its first parameter. Conversion events go to attribution every few minutes of play. Every call names
/// the process whose services, store and log it uses.
class Analytics {
public:
    /// One parameter value. The game passes 32-bit integers and texts; floats go as floating values; flags
    /// and doubles go as their text. The empty alternative is a missing value: an event holding one is
    /// dropped with a log line.
    using Value = std::variant<std::monostate, int32_t, float, std::string, bool, double>;
    /// Parameters in the order the caller lists them; the receivers get them in this order.
    using Params = std::vector<std::pair<std::string, Value>>;

    /// Remote value: minutes of play between conversion events; read at every check.
    static constexpr const char* kConversionIncrementsKey = "conversion-increments";
    static constexpr int32_t kDefaultConversionIncrements = 5;
    /// Conversion steps: one token each.
    static constexpr int32_t kConversionSteps = 5;

    /// Sends an event without parameters.
    static void LogEvent(platform::Process& process, std::string_view eventId);
    /// Sends an event with `param`; on a value that cannot be converted, logs and drops the event.
    static void LogEvent(platform::Process& process, std::string_view eventId, const Params& param);
    /// Sends an event with one integer parameter, as the once-a-minute play-time event does, building no
    /// parameter list of its own.
    static void LogEvent(platform::Process& process, std::string_view eventId, std::string_view key,
                         int32_t value);
    /// Sends the conversion event due at the current play minute, if one is; called once per play minute.
    static void CheckLvlConversions(platform::Process& process);

    /// The crash-reporting app its initialiser made ready for `process`, or none: the events skip the
    /// service until one is set. The initialiser clears it when it starts checking and sets it on an
    /// "available" answer.
    static const std::optional<platform::CrashApp>& CrashReportingApp(platform::Process& process);
    /// Sets or clears that app (the crash-reporting initialiser; tests).
    static void SetCrashReportingApp(platform::Process& process, std::optional<platform::CrashApp> app);

    /// A parameter name as crash reporting accepts it: every "-" becomes "_", nothing else changes.
    static std::string ToSafeParameterName(std::string_view name);
    /// The remote "conversion-increments", 5 when absent.
    static int32_t ConversionLevelIncrements(platform::Process& process);
    /// The attribution tokens of the conversion steps: the build's, unless replaced for this process.
    static const std::vector<std::string>& ConversionEventTokens(platform::Process& process);
    /// Replaces the tokens for `process` (tests, and builds for another attribution account).
    static void SetConversionEventTokens(platform::Process& process, std::vector<std::string> tokens);
    /// The tokens a comma-separated build setting names; empty entries are dropped.
    static std::vector<std::string> ParseTokenList(std::string_view commaSeparated);
};
