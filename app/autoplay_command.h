#pragma once

#include "app/command_line.h"
#include "app/program_context.h"

namespace app {

/// `oilport autoplay`: the autopilot plays the scene through `oilport run`'s session (the same store,
/// frames, events and leaving), then writes its report and pictures. Returns the exit code.
int RunAutoplay(const AutoplayOptions& options, ProgramContext& context);

}  // namespace app
