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
/// `oilport check`: prints every problem of every file to stdout; exit 3 if any.
int RunCheck(const CheckOptions& options, ProgramContext& context);

}  // namespace app
