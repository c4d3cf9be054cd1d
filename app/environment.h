#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// The parts of the process environment the program reads, gathered once so tests can pass their own.
struct Environment {
    /// $XDG_DATA_HOME, when set.
    std::optional<std::string> xdgDataHome;
    /// $HOME, when set.
    std::optional<std::string> home;
    /// $OILPORT_ASSETS, when set: the assets folder instead of the one of the source tree.
    std::optional<std::string> assets;
    /// $SDL_VIDEODRIVER, when set: the window's video driver ("offscreen" draws with no display).
    std::optional<std::string> videoDriver = {};

    /// The environment of this process.
    static Environment FromProcess();
};

/// The store used when no --store is given: $XDG_DATA_HOME/oilport/prefs.sqlite3, else
/// ~/.local/share/oilport/prefs.sqlite3; none when neither variable is usable.
std::optional<std::filesystem::path> DefaultStorePath(const Environment& environment);
/// The folder holding scenes/, templates/ (the template libraries scenes share) and scripts/.
std::filesystem::path AssetsFolder(const Environment& environment);
/// True when a --scene value is a file path (it has a "/" or ends in ".json") rather than a scene name.
bool IsScenePath(const std::string& sceneValue);
/// The file of a --scene value: a value with a "/" or ending in ".json" is a path, anything else the name of
/// a scene in <assets>/scenes/.
std::filesystem::path ScenePath(const std::string& sceneValue, const Environment& environment);
/// The name a --scene value gives its scene: the name itself, or a path's file stem.
std::string SceneName(const std::string& sceneValue);

}  // namespace app
