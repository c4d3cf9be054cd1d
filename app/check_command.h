#pragma once

#include <filesystem>
#include <vector>

#include "app/command_line.h"
#include "app/problem.h"
#include "app/program_context.h"

namespace app {

/// Every problem of one scene or script file; a file with "steps" at its top is a script. Scenes are
/// checked with the template libraries of `assetsFolder` known, as a run knows them.
std::vector<Problem> CheckFile(const std::filesystem::path& path, const std::filesystem::path& assetsFolder);
/// The warnings of a scene file, the libraries of `assetsFolder` known: rules it may break on purpose, which
/// never stop it from loading. None for a script or a file that cannot be read.
std::vector<Problem> SceneWarnings(const std::filesystem::path& path,
                                   const std::filesystem::path& assetsFolder);
/// `oilport check`: prints every problem and warning of every file to stdout; exit 3 if any file has a
/// problem, or under `--strict` a warning.
int RunCheck(const CheckOptions& options, ProgramContext& context);

}  // namespace app
