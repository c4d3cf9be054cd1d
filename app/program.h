#pragma once

#include <string>
#include <vector>

#include "app/program_context.h"

namespace app {

/// The whole `oilport` program: parses `args` (without the program name), runs the command and returns the
/// exit code. Never throws.
int RunProgram(const std::vector<std::string>& args, ProgramContext& context);

}  // namespace app
