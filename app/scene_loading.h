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

/// Every problem of the scene file at `path`, found without touching a world.
std::vector<Problem> ValidateScene(const std::filesystem::path& path);
/// Every problem of a scene file read before, found without touching a world.
std::vector<Problem> ValidateScene(const platform::SceneDocument& scene);
/// Registers every scene of `shippedScenes` by name, then the document read before as the scene `name`
/// (built from what was read, also when a later swap comes back to it), and loads that one into `world`;
/// false with the problems when it cannot. A store left marked by an interrupted restart is erased before
/// the scene is built.
bool LoadScene(platform::World& world, const std::string& name, const platform::SceneDocument& scene,
               const std::filesystem::path& shippedScenes, std::vector<Problem>& problems);

}  // namespace app
