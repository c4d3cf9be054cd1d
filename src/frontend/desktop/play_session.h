#pragma once

#include <functional>

#include "app/command_line.h"
#include "app/program_context.h"

namespace platform {
class Process;
}

namespace frontend {

class DesktopWindow;

/// Test seams of a windowed session; the program itself passes none.
struct PlayHooks {
    /// Called after each frame is drawn, before it is shown.
    std::function<void(platform::Process&, DesktopWindow&)> frameDrawn;
};

/// `oilport play`: opens the desktop window, then plays the scene exactly as `run` does, one drawn frame
/// per fixed step, paced to the wall clock unless the window is offscreen. Exit 3 when there is no window
/// to open (the message says to use SDL_VIDEODRIVER=offscreen without a display).
int PlayInWindow(const app::PlayOptions& options, app::ProgramContext& context, const PlayHooks& hooks = {});

}  // namespace frontend
