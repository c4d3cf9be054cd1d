#include "app/play_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/exit_code.h"
#include "app/file_status.h"
#include "app/play_time.h"

namespace app {

namespace {

constexpr int kWindowFps = 60;
constexpr const char* kWindowProgram = "oilport-window";

}  // namespace

RunOptions RunOptionsOf(const PlayOptions& options) {
    RunOptions run;
    run.scene = options.scene;
    run.store = options.store;
    run.script = options.script;
    run.events = options.events;
    run.seed = options.seed;
    run.fps = kWindowFps;
    // The player ends an open-ended session by closing the window.
    run.seconds = options.exitAfter ? *options.exitAfter : kMaxPlaySeconds;
    return run;
}

int RunPlay(const std::vector<std::string>& args, ProgramContext& context) {
    // The window lives in a program of its own beside this one, so that headless runs load none of the
    // window's libraries; it takes the same arguments.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path window = self.parent_path() / kWindowProgram;
    if (error || StatusOf(window).state != FileStatus::State::Present) {
        context.err
            << "oilport: this oilport was built without the desktop window (" << kWindowProgram
            << " is not beside it: SDL2, OpenGL and Dear ImGui were not found when it was configured; "
               "scripts/setup.sh installs them)\n";
        return kExitBadData;
    }
    std::vector<std::string> arguments{window.string()};
    arguments.insert(arguments.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    context.out.flush();
    context.err.flush();
    std::fflush(nullptr);
    execv(window.c_str(), argv.data());
    context.err << fmt::format("oilport: cannot start {}: {}\n", window.string(), std::strerror(errno));
    return kExitBadData;
}

}  // namespace app
