#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "autopilot/autopilot.h"

namespace app {

/// Everything the --report file says about one autoplay.
struct AutoplaySummary {
    std::string scene;
    uint64_t seed = 1;
    /// "take-off", "stalled" or "time-limit".
    std::string result;
    double gameSeconds = 0;
    /// Real seconds the run took; with the ratio below, the only values that differ between equal runs.
    double wallSeconds = 0;
    /// The balance at the end.
    int32_t money = 0;
    /// The chance of watching a rewarded video the run was given.
    double adsWatched = 0;
    /// Rewarded videos the game showed and the bot answered, and those it watched.
    uint64_t adsAnswered = 0;
    uint64_t adsShown = 0;
    /// Events delivered to each outside service, counted by name.
    std::map<std::string, std::map<std::string, uint64_t>> events;
    PilotRecord record;
};

/// The --report file: one JSON object, newline-terminated. Its fields are described in
/// docs/command-line.md.
std::string FormatAutoplayReport(const AutoplaySummary& summary);
/// One {"bot": {...}} line of the events file.
std::string FormatDecisionLine(double seconds, const Decision& decision);
/// The plain-words summary printed at the end, newline-terminated.
std::string FormatAutoplayText(const AutoplaySummary& summary);

}  // namespace app
