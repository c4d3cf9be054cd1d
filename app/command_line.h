#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/pref_entry.h"

namespace app {

/// When a run's writes reach the store's file.
enum class StoreSync {
    /// At the end of every frame, as the game does: a kill loses at most the frame in progress.
    Frame,
    /// Once per second of play: a kill loses at most the last second.
    Second,
    /// Once, at the end of the run: a kill loses the whole run.
    End,
};

/// `oilport run`: one headless session of the game.
struct RunOptions {
    /// A scene name in assets/scenes, or a path to a scene file.
    std::string scene = "default";
    /// None: the user's data folder.
    std::optional<std::filesystem::path> store;
    std::optional<std::filesystem::path> script;
    /// Unscaled seconds of play; none: until the script's last step, or 60 s without a script.
    std::optional<double> seconds;
    int fps = 60;
    uint64_t seed = 1;
    /// The wall clock at the start, seconds since the epoch read as the game's local time; none: the
    /// clock's default start.
    std::optional<double> date;
    std::optional<std::filesystem::path> remoteConfig;
    std::optional<std::filesystem::path> events;
    std::optional<std::filesystem::path> log;
    std::optional<std::filesystem::path> report;
    bool progress = false;
    bool quiet = false;
    /// The ad manager's decision lines reach the log.
    bool adsDebug = false;
    StoreSync storeSync = StoreSync::Frame;
};

enum class PrefsAction { Get, Set, Delete, List, Clear };

/// `oilport prefs`: reading and editing a store by hand.
struct PrefsOptions {
    std::optional<std::filesystem::path> store;
    PrefsAction action = PrefsAction::List;
    std::string key;
    /// The value of `set`, already checked against its kind.
    platform::PrefValue value;
    /// `list --json`.
    bool json = false;
};

/// `oilport check`: validation of scene and script files.
struct CheckOptions {
    std::vector<std::filesystem::path> files;
    /// `--strict`: the warnings of scene rules count as problems (the shipped default scene has none).
    bool strict = false;
};

/// `oilport scene-table`: the map of a scene's construction sites.
struct SceneTableOptions {
    /// A scene name in assets/scenes, or a path to a scene file.
    std::string scene;
};

/// `oilport play`: the game in a desktop window, over the same frames and store writes as `run`.
struct PlayOptions {
    std::string scene = "default";
    std::optional<std::filesystem::path> store;
    std::optional<std::filesystem::path> script;
    /// As for `run`: every event sent to an outside service, one JSON line each.
    std::optional<std::filesystem::path> events;
    uint64_t seed = 1;
    int width = 1280;
    int height = 720;
    /// With `screenshot`: the picture of the first frame whose time reaches this.
    std::optional<double> screenshotAt;
    std::optional<std::filesystem::path> screenshot;
    /// Unscaled seconds of play before the window closes by itself; none: when the player closes it.
    std::optional<double> exitAfter;
};

/// `oilport autoplay`: the autopilot plays a scene until the take-off, a stall or the time limit.
struct AutoplayOptions {
    std::string scene = "default";
    /// None: a fresh store in a temporary folder, removed at the end.
    std::optional<std::filesystem::path> store;
    uint64_t seed = 1;
    /// Unscaled seconds of play at most: three hours by default.
    double seconds = 3 * 3600.0;
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> plot;
    std::optional<std::filesystem::path> map;
    std::optional<std::filesystem::path> events;
    /// Every log line of the game, as `run --log` writes it.
    std::optional<std::filesystem::path> log;
    bool progress = false;
    bool quiet = false;
    /// How likely a rewarded video offered to the autopilot is watched: 0 never, 1 always.
    double adsWatched = 0.0;
};

/// `--help`, for the whole program or after a command's name ("run", "prefs", "check", "scene-table",
/// "play", "autoplay").
struct HelpRequest {
    std::string command;
};
struct VersionRequest {};

using Command = std::variant<HelpRequest, VersionRequest, RunOptions, PrefsOptions, CheckOptions,
                             SceneTableOptions, PlayOptions, AutoplayOptions>;

/// A command, or the usage error that stands in its way.
struct ParsedCommandLine {
    std::optional<Command> command;
    /// One line saying what is wrong ("--fps expects ..."), when there is no command.
    std::string error;
};

/// Parses the arguments that follow the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
/// The synopsis of every command and the exit codes.
std::string UsageText();
/// What --help prints: the synopsis, then each option of `command` (every command when empty) with its
/// meaning and default. `defaultStore` is where the store lives when no --store is given, if known.
std::string HelpText(std::string_view command, const std::optional<std::filesystem::path>& defaultStore);

}  // namespace app
