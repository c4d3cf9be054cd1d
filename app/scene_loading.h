#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/problem.h"

namespace platform {
class SceneDocument;
class World;
}  // namespace platform

namespace app {

/// The folder of the template libraries inside the assets folder: "<assets>/templates".
std::filesystem::path TemplatesFolder(const std::filesystem::path& assetsFolder);
/// The folder of the shipped scenes inside the assets folder: "<assets>/scenes".
std::filesystem::path ScenesFolder(const std::filesystem::path& assetsFolder);

/// Adds every template library of `folder` (each *.json directly inside it, in file-name order) to
/// `world`'s registry, so that scenes name their templates and product definitions by path. A library may
/// use what the libraries before it define. A library is only assets and templates: one with objects is a
/// problem. Returns every problem; a missing folder holds no libraries.
std::vector<Problem> LoadTemplateLibraries(platform::World& world, const std::filesystem::path& folder);

/// Every problem of the scene file at `path`, found without touching the game's world, with the template
/// libraries of `assetsFolder` known exactly as a run knows them.
std::vector<Problem> ValidateScene(const std::filesystem::path& path,
                                   const std::filesystem::path& assetsFolder);
/// Every problem of a scene file read before, found the same way.
std::vector<Problem> ValidateScene(const platform::SceneDocument& scene,
                                   const std::filesystem::path& assetsFolder);
/// Loads the template libraries of `assetsFolder`, registers every shipped scene of it by name, then the
/// document read before as the scene `name` (built from what was read, also when a later swap comes back
/// to it), and loads that one into `world`; false with the problems when it cannot. A store left marked by
/// an interrupted restart is erased before the scene is built.
bool LoadScene(platform::World& world, const std::string& name, const platform::SceneDocument& scene,
               const std::filesystem::path& assetsFolder, std::vector<Problem>& problems);

}  // namespace app
