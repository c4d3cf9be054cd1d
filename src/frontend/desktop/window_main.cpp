// The window program: `oilport play ARGS...` starts it as `oilport-window ARGS...`.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/environment.h"
#include "app/exit_code.h"
#include "app/program.h"
#include "frontend/desktop/play_session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args{"play"};
    args.insert(args.end(), argv + 1, argv + argc);
    app::ProgramContext context{std::cout, std::cerr, app::Environment::FromProcess()};
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    if (parsed.command) {
        if (const auto* play = std::get_if<app::PlayOptions>(&*parsed.command))
            return frontend::PlayInWindow(*play, context);
    }
    // Help and usage errors read as `oilport play` itself would give them.
    return app::RunProgram(args, context);
}
