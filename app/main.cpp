/*
 * Hands the arguments after the program name, the standard streams and the environment to
 * RunProgram, whose result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/environment.h"
#include "app/program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ProgramContext context{std::cout, std::cerr, app::Environment::FromProcess()};
    return app::RunProgram(args, context);
}
