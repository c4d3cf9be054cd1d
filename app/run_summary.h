#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/service_event.h"
#include "platform/store/batching_store.h"
#include "platform/store/preferences_store.h"

namespace app {

/// A number read back from the store, in the kind it was stored as.
using StoredNumber = std::variant<int32_t, float>;

/// A site that finished building during the run, as the game reported it to the publisher.
struct BuiltSite {
    std::string building;
    /// Seconds of play when it was reported.
    double playSeconds = 0;
    /// The player's money right then.
    StoredNumber money = 0;
};

/// What a finished run reports: how long it ran and where the player's progress stands.
struct RunSummary {
    /// The scene's name and the seed, for the human summary.
    std::string scene;
    uint64_t seed = 1;
    uint64_t frames = 0;
    /// Unscaled seconds of play: frames / fps.
    double playSeconds = 0;
    /// Real seconds the run took; the only value that differs between equal runs.
    double wallSeconds = 0;
    StoredNumber money = 400;
    /// The progress counters by store key, in report order.
    std::vector<std::pair<std::string, StoredNumber>> counters;
    /// The sites built during the run, in order.
    std::vector<BuiltSite> built;
    /// Changes the store could not save (its last commits failed); the values above are the saved ones.
    size_t unsavedChanges = 0;
};

/// The site a "Construction" event reports, with the money `store` holds as it is delivered; none for any
/// other event.
std::optional<BuiltSite> BuiltSiteOf(const platform::ServiceEvent& event, double playSeconds,
                                     const platform::PreferencesStore& store);

/// The summary of a run that ticked `frames` frames at `fps`, read from the values the store holds on disk.
RunSummary Summarize(const platform::PrefMap& saved, uint64_t frames, int fps, double wallSeconds);
/// The --report file: one JSON object {frames, playSeconds, wallSeconds, money, counters},
/// newline-terminated.
std::string FormatReport(const RunSummary& summary);
/// The human summary printed at the end of a run, newline-terminated.
std::string FormatSummaryText(const RunSummary& summary);

}  // namespace app
