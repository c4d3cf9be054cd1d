#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_context.h"
#include "app/run_command.h"

namespace app {

/// `oilport play`: hands the arguments after "play" (`args` are the program's, the command first) to the
/// window program built beside this one, `oilport-window`, which plays the scene exactly as `run` does in
/// a desktop window. Exit 3 when this build has no window program or it cannot be started.
int RunPlay(const std::vector<std::string>& args, ProgramContext& context);

/// The `run` a windowed session plays: the same scene, store, script and seed; until `--exit-after`, else
/// as long as the player likes.
RunOptions RunOptionsOf(const PlayOptions& options);

}  // namespace app
