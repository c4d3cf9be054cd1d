#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/problem.h"

namespace platform {
class World;
}

namespace app {

/// Every problem of the scene file at `path`, found without touching a world.
std::vector<Problem> ValidateScene(const std::filesystem::path& path);
/// Registers every scene of `shippedScenes` by name, then the file at `path` as the scene `name`, and loads
/// that one into `world`; false with the problems when it cannot. A store left marked by an interrupted
/// restart is erased before the scene is built.
bool LoadScene(platform::World& world, const std::string& name, const std::filesystem::path& path,
               const std::filesystem::path& shippedScenes, std::vector<Problem>& problems);

}  // namespace app
