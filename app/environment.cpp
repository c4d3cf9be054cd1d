/*
 * Turns a few process variables and a scene argument into file locations. The variables are read
 * once into an Environment value, and the path functions work from that value alone, so their
 * result depends on what they are passed. Nothing here checks that a resulting path exists.
 */
#include "app/environment.h"

#include <cstdlib>

namespace app {

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so an empty HOME gives no store path
    // instead of a relative one.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace

Environment Environment::FromProcess() {
    // The initializers are positional and share one type, so a swapped pair would still compile:
    // keep them in the field order of Environment.
    return Environment{Variable("XDG_DATA_HOME"), Variable("HOME"), Variable("OILPORT_ASSETS"),
                       Variable("SDL_VIDEODRIVER")};
}

std::optional<std::filesystem::path> DefaultStorePath(const Environment& environment) {
    // A relative XDG_DATA_HOME is invalid and must be ignored, as every other program on the desktop does.
    if (environment.xdgDataHome && std::filesystem::path(*environment.xdgDataHome).is_absolute()) {
        return std::filesystem::path(*environment.xdgDataHome) / "oilport" / "prefs.sqlite3";
    }
    if (environment.home) {
        return std::filesystem::path(*environment.home) / ".local" / "share" / "oilport" / "prefs.sqlite3";
    }
    return std::nullopt;
}

std::filesystem::path AssetsFolder(const Environment& environment) {
    if (environment.assets)
        return *environment.assets;
    return OILPORT_DEFAULT_ASSETS;
}

bool IsScenePath(const std::string& sceneValue) {
    return sceneValue.find('/') != std::string::npos || sceneValue.ends_with(".json");
}

std::string SceneName(const std::string& sceneValue) {
    // Only the last extension goes: "maps/a.b.json" gives "a.b".
    return IsScenePath(sceneValue) ? std::filesystem::path(sceneValue).stem().string() : sceneValue;
}

std::filesystem::path ScenePath(const std::string& sceneValue, const Environment& environment) {
    if (IsScenePath(sceneValue))
        return sceneValue;
    return AssetsFolder(environment) / "scenes" / (sceneValue + ".json");
}

}  // namespace app
