/*
 * Takes an argument list to an exit code. Parsing yields a variant holding one command's options,
 * and the visitor calls the handler for whichever alternative it holds. Arguments that do not
 * parse end with the usage code before a handler runs, and a standard exception escaping a handler
 * becomes a message and the bad-data code.
 */
#include "app/program.h"

#include <exception>

#include "app/autoplay_command.h"
#include "app/check_command.h"
#include "app/command_line.h"
#include "app/exit_code.h"
#include "app/game_types.h"
#include "app/overloaded.h"
#include "app/play_command.h"
#include "app/prefs_command.h"
#include "app/run_command.h"
#include "app/scene_table.h"

namespace app {

int RunProgram(const std::vector<std::string>& args, ProgramContext& context) {
    // Scene files name the game's classes, so they are known before any scene is checked or loaded.
    RegisterGameTypes();
    const ParsedCommandLine parsed = ParseCommandLine(args);
    // Returning here is what makes dereferencing the command below valid.
    if (!parsed.command) {
        context.err << "oilport: " << parsed.error << "\nsee oilport --help\n";
        return kExitUsage;
    }
    try {
        // Play alone passes on the raw arguments instead of its parsed options, because they are
        // handed to another program that takes the same ones.
        return std::visit(
            Overloaded{
                [&](const HelpRequest& help) {
                    context.out << HelpText(help.command, DefaultStorePath(context.environment));
                    // std::visit needs one return type from all the lambdas, so the constant is
                    // cast to the int the commands return.
                    return static_cast<int>(kExitOk);
                },
                [&](const VersionRequest&) {
                    context.out << "oilport " << OILPORT_VERSION << '\n';
                    return static_cast<int>(kExitOk);
                },
                [&](const RunOptions& options) { return RunGame(options, context); },
                [&](const PrefsOptions& options) { return RunPrefs(options, context); },
                [&](const CheckOptions& options) { return RunCheck(options, context); },
                [&](const SceneTableOptions& options) { return RunSceneTable(options, context); },
                [&](const PlayOptions&) { return RunPlay(args, context); },
                [&](const AutoplayOptions& options) { return RunAutoplay(options, context); },
            },
            *parsed.command);
    } catch (const std::exception& failure) {
        // Nothing below is meant to throw; if something does, say what instead of aborting.
        context.err << "oilport: unexpected failure: " << failure.what() << '\n';
        return kExitBadData;
    }
}

}  // namespace app
