#pragma once

#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/program_context.h"

namespace platform {
class Process;
struct ServiceEvent;
}  // namespace platform

namespace app {

/// Test seams of a run; the program itself passes none.
struct RunHooks {
    /// Called once the scene is loaded, before the first frame.
    std::function<void(platform::Process&)> sceneLoaded;
    /// Called after each frame.
    std::function<void(platform::Process&)> frameDone;
    /// The SQLite VFS the store is opened through (a fault-injecting one); empty: the default.
    std::string storeVfs = {};
    /// Called before each frame, before the script's keys are queued; false ends the run there, as a quit
    /// step does.
    std::function<bool(platform::Process&)> frameStarting = {};
    /// Called once the outputs are open, with a writer that adds a line of its own to the --events file
    /// (and does nothing without one).
    std::function<void(std::function<void(const std::string&)>)> eventsOpen = {};
    /// Called with every event delivered to an outside service, as it is written to the events file.
    std::function<void(const platform::ServiceEvent&)> serviceEvent = {};
};

/// `oilport run`: checks every input, opens the store, plays the scene headless and leaves as a player
/// would. Returns the exit code.
int RunGame(const RunOptions& options, ProgramContext& context, const RunHooks& hooks = {});

}  // namespace app
