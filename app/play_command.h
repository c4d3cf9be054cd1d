#pragma once

#include "app/command_line.h"
#include "app/program_context.h"
#include "app/run_command.h"

namespace frontend {
class DesktopWindow;
}

namespace app {

/// Test seams of a windowed session; the program itself passes none.
struct PlayHooks {
    /// Called after each frame is drawn, before it is shown.
    std::function<void(platform::Process&, frontend::DesktopWindow&)> frameDrawn;
};

/// `oilport play`: opens the desktop window, then plays the scene exactly as `run` does, one drawn frame
/// per fixed step, paced to the wall clock unless the window is offscreen. Exit 3 when there is no window
/// to open (the message says to use SDL_VIDEODRIVER=offscreen without a display) or no window in this
/// build.
int RunPlay(const PlayOptions& options, ProgramContext& context, const PlayHooks& hooks = {});

/// The `run` a windowed session plays: the same scene, store, script and seed; until `--exit-after`, else
/// as long as the player likes.
RunOptions RunOptionsOf(const PlayOptions& options);

}  // namespace app
