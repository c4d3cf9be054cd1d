#include "frame/analytics.h"

#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "frame/game_manager.h"
#include "platform/scene/process.h"
#include "platform/services/outside_services.h"
#include "platform/services/remote_config.h"

#ifndef OILPORT_CONVERSION_TOKENS
#define OILPORT_CONVERSION_TOKENS ""
#endif

using namespace platform;

namespace {

// Per process, so a test can give one process other tokens without touching the next.
// The last unusable remote increment warned of, so a value read every minute is reported once.
struct UnusableIncrement {
    std::optional<std::string> warned;
};

// The remote value as its author wrote it, for a message; nothing when it is a whole number in range.
std::optional<std::string> DescribeUnusableInt(const RemoteValue& value) {
    return std::visit(
        [](const auto& held) -> std::optional<std::string> {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, int64_t>) {
                if (held >= std::numeric_limits<int32_t>::min() &&
                    held <= std::numeric_limits<int32_t>::max())
                    return std::nullopt;
                return fmt::format("{} (beyond 32 bits)", held);
            } else if constexpr (std::is_same_v<Held, double>) {
                return fmt::format("{:#} (a real number)", held);
            } else if constexpr (std::is_same_v<Held, bool>) {
                return held ? "true" : "false";
            } else if constexpr (std::is_same_v<Held, std::string>) {
                return fmt::format("\"{}\" (text)", held);
            } else {
                return "null, a list or an object";
            }
        },
        value);
}

// A value that is there but no whole number falls back to the default; one warning says so.
void WarnOfAnUnusableIncrement(Process& process) {
    std::optional<std::string>& warned = process.Statics<UnusableIncrement>().warned;
    const auto& values = process.Remote().Values();
    const auto found = values.find(Analytics::kConversionIncrementsKey);
    const std::optional<std::string> unusable =
        found == values.end() ? std::nullopt : DescribeUnusableInt(found->second);
    if (unusable && unusable != warned) {
        process.GetLog().Warning(fmt::format(
            "[TARN][ANALYTICS] Remote value '{}' is {}, not a whole number; conversion events keep every {} "
            "minutes",
            Analytics::kConversionIncrementsKey, *unusable, Analytics::kDefaultConversionIncrements));
    }
    warned = unusable;
}

// Per process, so a test can give one process other tokens without touching the next.
struct ConversionTokens {
    std::vector<std::string> tokens = Analytics::ParseTokenList(OILPORT_CONVERSION_TOKENS);
};

// The app the crash-reporting initialiser made ready; per process, so a restart starts without one.
struct CrashReportingSlot {
    std::optional<CrashApp> app;
};

/// Both receivers' forms of one event's parameters.
struct ConvertedParams {
    platform::AnalyticsParams publisher;
    std::vector<CrashParam> crash;
};

std::string TextForm(bool value) {
    return value ? "true" : "false";
}
// The default format gives the shortest text that reads back as the same double, so 0.1 becomes
// "0.1".
std::string TextForm(double value) {
    return fmt::format("{}", value);
}

// Per process, refilled for every event, so that events sent again and again reuse their room.
// An event sent from inside a service's call (a sink that reports) gets room of its own.
struct EventScratch {
    Analytics::Params single;
    ConvertedParams converted;
    bool busy = false;
};

// Lends the scratch for one event, or leaves it to a nested event's own room while it is out.
class ScratchLoan {
public:
    explicit ScratchLoan(EventScratch& scratch) : mScratch(scratch.busy ? nullptr : &scratch) {
        if (mScratch)
            mScratch->busy = true;
    }
    ~ScratchLoan() {
        if (mScratch)
            mScratch->busy = false;
    }
    ScratchLoan(const ScratchLoan&) = delete;
    ScratchLoan& operator=(const ScratchLoan&) = delete;

    ConvertedParams& Converted() { return mScratch ? mScratch->converted : mOwnConverted; }

private:
    EventScratch* mScratch;
    ConvertedParams mOwnConverted;
};

/// Both forms into `converted`, or false and the reason there are none.
bool Convert(const Analytics::Params& param, int32_t level, ConvertedParams& converted, std::string& error) {
    converted.publisher.Clear();
    converted.crash.clear();
    converted.crash.push_back({"level", int64_t{level}});
    for (const auto& [key, value] : param) {
        if (std::holds_alternative<std::monostate>(value)) {
            error = fmt::format("parameter '{}' has no value", key);
            return false;
        }
        const std::string safeName = Analytics::ToSafeParameterName(key);
        // The binding is named in the capture: lambdas may not capture structured bindings implicitly on
        // every compiler the project builds with.
        std::visit(
            [&, &key = key](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, int32_t>) {
                    converted.crash.push_back({safeName, int64_t{held}});
                    converted.publisher.Set(key, int64_t{held});
                } else if constexpr (std::is_same_v<Held, float>) {
                    converted.crash.push_back({safeName, double{held}});
                    converted.publisher.Set(key, double{held});
                } else if constexpr (std::is_same_v<Held, std::string>) {
                    converted.crash.push_back({safeName, held});
                    converted.publisher.Set(key, std::string_view(held));
                } else if constexpr (std::is_same_v<Held, bool> || std::is_same_v<Held, double>) {
                    const std::string text = TextForm(held);
                    converted.crash.push_back({safeName, text});
                    converted.publisher.Set(key, std::string_view(text));
                }
            },
            value);
    }
    return true;
}

bool CrashReportingReady(Process& process) {
    return Analytics::CrashReportingApp(process).has_value();
}

}  // namespace

void Analytics::LogEvent(Process& process, std::string_view eventId) {
    OutsideServices& services = process.Services();
    const int32_t level = GameManager::SessionMinutes(process);
    services.publisher.SendEvent(eventId, level);
    // Until its initialiser has made the app instance the service must not be used; it misses the event.
    if (CrashReportingReady(process))
        services.crash.LogEvent(eventId);
}

void Analytics::LogEvent(Process& process, std::string_view eventId, const Params& param) {
    const int32_t level = GameManager::SessionMinutes(process);
    std::string error;
    ScratchLoan loan(process.Statics<EventScratch>());
    ConvertedParams& converted = loan.Converted();
    if (!Convert(param, level, converted, error)) {
        process.GetLog().Error(
            fmt::format("[TARN][ANALYTICS] Error parsing parameters for \"{}\": {}", eventId, error));
        return;
    }
    OutsideServices& services = process.Services();
    services.publisher.SendEvent(eventId, level, converted.publisher);
    if (CrashReportingReady(process))
        services.crash.LogEvent(eventId, converted.crash);
}

void Analytics::LogEvent(Process& process, std::string_view eventId, std::string_view key, int32_t value) {
    // The list is the scratch's own while this event is out; the nested call converts into local room.
    EventScratch& scratch = process.Statics<EventScratch>();
    if (scratch.busy) {
        LogEvent(process, eventId, Params{{std::string(key), value}});
        return;
    }
    Params& single = scratch.single;
    single.resize(1);
    single[0].first.assign(key);
    single[0].second = value;
    LogEvent(process, eventId, single);
}

void Analytics::CheckLvlConversions(Process& process) {
    const int32_t minutes = GameManager::SessionMinutes(process);
    const int32_t increments = ConversionLevelIncrements(process);
    if (increments <= 0 || minutes % increments != 0)
        return;
    const int32_t step = minutes / increments - 1;
    if (step < 0 || step >= kConversionSteps)
        return;

    const std::vector<std::string>& tokens = ConversionEventTokens(process);
    // A build may carry fewer tokens than steps (a development build none at all).
    if (static_cast<size_t>(step) >= tokens.size()) {
        process.GetLog().Warning(
            fmt::format("[TARN][ANALYTICS] No token for conversion event {} (the build has {}), Lvl: {}",
                        step, tokens.size(), minutes));
        return;
    }
    const std::string& token = tokens[static_cast<size_t>(step)];
    process.GetLog().Info(fmt::format("[TARN][ANALYTICS] Sending conversion event {}. Token: {}, Lvl: {}",
                                      step, token, minutes));
    process.Services().attribution.TrackEvent(token);
}

const std::optional<CrashApp>& Analytics::CrashReportingApp(Process& process) {
    return process.Statics<CrashReportingSlot>().app;
}

void Analytics::SetCrashReportingApp(Process& process, std::optional<CrashApp> app) {
    process.Statics<CrashReportingSlot>().app = std::move(app);
}

std::string Analytics::ToSafeParameterName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        if (c == '-')
            c = '_';
    }
    return safe;
}

int32_t Analytics::ConversionLevelIncrements(Process& process) {
    // Read at every check: a new remote value takes effect at the next minute.
    WarnOfAnUnusableIncrement(process);
    return process.Services().publisher.GetRemoteInt(kConversionIncrementsKey, kDefaultConversionIncrements);
}

const std::vector<std::string>& Analytics::ConversionEventTokens(Process& process) {
    return process.Statics<ConversionTokens>().tokens;
}

void Analytics::SetConversionEventTokens(Process& process, std::vector<std::string> tokens) {
    process.Statics<ConversionTokens>().tokens = std::move(tokens);
}

std::vector<std::string> Analytics::ParseTokenList(std::string_view commaSeparated) {
    std::vector<std::string> tokens;
    size_t start = 0;
    // For "a,,b" the passes cover 0 to 1, 2 to 2 and 3 to 4, and the middle one adds nothing.
    // Moving past the end by one stops the loop after the last entry. Spaces are kept as part of a
    // token.
    while (start <= commaSeparated.size()) {
        size_t end = commaSeparated.find(',', start);
        if (end == std::string_view::npos)
            end = commaSeparated.size();
        if (end > start)
            tokens.emplace_back(commaSeparated.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}
