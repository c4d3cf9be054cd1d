/*
 * Reduces a run to the values it reports and prints them as JSON or as plain text. BuiltSiteOf is
 * fed service events one at a time while the run is going on, and Summarize reads the saved values
 * once the frame count is known. Summarize leaves the scene, seed, built sites and unsaved changes
 * at their defaults, so its caller has to set them before formatting. Both formatters read nothing
 * but the RunSummary, and the JSON one leaves out the scene, the seed and the built sites.
 */
#include "app/run_summary.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "app/json_text.h"

namespace app {

namespace {

// Stands in when no number is stored under the money key, and matches the default of
// RunSummary::money.
constexpr int32_t kStartingMoney = 400;
constexpr std::string_view kMoneyKey = "money";
constexpr std::string_view kConstructionEvent = "Construction";
constexpr std::string_view kBuildingParam = "building";
// The order here is the order of the counters in both the JSON report and the text.
constexpr std::array<std::string_view, 4> kCounters = {"session-minutes", "total-construction-count",
                                                       "total-drill-count", "total-driller-bought"};

// A value that is neither an int32_t nor a float counts as missing and gives the fallback, which
// comes back as an integer.
StoredNumber NumberOf(const std::optional<platform::PrefValue>& value, int32_t fallback) {
    if (const auto* integer = value ? std::get_if<int32_t>(&*value) : nullptr)
        return *integer;
    if (const auto* real = value ? std::get_if<float>(&*value) : nullptr)
        return *real;
    return fallback;
}

StoredNumber ReadNumber(const platform::PreferencesStore& store, std::string_view key, int32_t fallback) {
    const auto entry = store.Find(key);
    return NumberOf(entry ? std::optional(entry->value) : std::nullopt, fallback);
}

StoredNumber ReadNumber(const platform::PrefMap& values, std::string_view key, int32_t fallback) {
    const auto it = values.find(key);
    return NumberOf(it == values.end() ? std::nullopt : std::optional(it->second), fallback);
}

std::string JsonNumber(const StoredNumber& number) {
    if (const auto* integer = std::get_if<int32_t>(&number))
        return fmt::format("{}", *integer);
    return JsonReal(std::get<float>(number));
}

std::string PlainNumber(const StoredNumber& number) {
    if (const auto* integer = std::get_if<int32_t>(&number))
        return fmt::format("{}", *integer);
    return ShortestDecimal(std::get<float>(number));
}

}  // namespace

std::optional<BuiltSite> BuiltSiteOf(const platform::ServiceEvent& event, double playSeconds,
                                     const platform::PreferencesStore& store) {
    if (event.service != "publisher" || event.name != kConstructionEvent)
        return std::nullopt;
    BuiltSite site;
    // A "building" parameter that isn't a string is skipped, leaving the name empty; if several
    // match, the last one wins.
    for (const auto& [name, value] : event.params) {
        if (const auto* building = std::get_if<std::string>(&value); building && name == kBuildingParam)
            site.building = *building;
    }
    site.playSeconds = playSeconds;
    // Reads the store at the moment of the call, so the event must be handled as it is delivered;
    // a later call would pick up a later amount.
    site.money = ReadNumber(store, kMoneyKey, kStartingMoney);
    return site;
}

RunSummary Summarize(const platform::PrefMap& saved, uint64_t frames, int fps, double wallSeconds) {
    RunSummary summary;
    summary.frames = frames;
    // The cast keeps the fraction: 90 frames at 60 fps give 1.5, where integer division would give
    // 1. fps must be above zero.
    summary.playSeconds = static_cast<double>(frames) / fps;
    summary.wallSeconds = wallSeconds;
    summary.money = ReadNumber(saved, kMoneyKey, kStartingMoney);
    for (std::string_view counter : kCounters) {
        // A counter that was never saved is still listed, as 0, so the report has the same keys
        // after every run.
        summary.counters.emplace_back(std::string(counter), ReadNumber(saved, counter, 0));
    }
    return summary;
}

std::string FormatReport(const RunSummary& summary) {
    std::string text =
        fmt::format("{{\n  \"frames\": {},\n  \"playSeconds\": {},\n  \"wallSeconds\": {},\n", summary.frames,
                    JsonReal(summary.playSeconds), JsonReal(summary.wallSeconds));
    text += fmt::format("  \"money\": {},\n  \"counters\": {{", JsonNumber(summary.money));
    // The comma goes in front of each entry but the first, so none trails after the last, which
    // JSON forbids.
    for (size_t i = 0; i < summary.counters.size(); ++i) {
        text += fmt::format("{}\n    {}: {}", i == 0 ? "" : ",", JsonString(summary.counters[i].first),
                            JsonNumber(summary.counters[i].second));
    }
    // Without counters the brace closes on the same line, giving {}.
    text += summary.counters.empty() ? "}" : "\n  }";
    // Written only when something went unsaved, so readers of the report must treat the key as
    // optional.
    if (summary.unsavedChanges > 0)
        text += fmt::format(",\n  \"unsavedChanges\": {}", summary.unsavedChanges);
    return text + "\n}\n";
}

std::string FormatSummaryText(const RunSummary& summary) {
    std::string text =
        fmt::format("ran scene '{}' with seed {}: {} frames, {} s of play in {:.2f} s\n", summary.scene,
                    summary.seed, summary.frames, ShortestDecimal(summary.playSeconds), summary.wallSeconds);
    for (const BuiltSite& site : summary.built) {
        text += fmt::format("built {} at {:.1f} s of play, money then {}\n", site.building, site.playSeconds,
                            PlainNumber(site.money));
    }
    text += fmt::format("money {}", PlainNumber(summary.money));
    for (const auto& [key, value] : summary.counters)
        text += fmt::format(", {} {}", key, PlainNumber(value));
    text += "\n";
    if (summary.unsavedChanges > 0) {
        text += fmt::format("these are the saved values: later progress ({} changed key{}) was not saved\n",
                            summary.unsavedChanges, summary.unsavedChanges == 1 ? "" : "s");
    }
    return text;
}

}  // namespace app
