#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/testing/temp_dir.h"

namespace app::testing {

using platform::testing::ReadBytes;
using platform::testing::TempDir;
using platform::testing::WriteBytes;

/// What one in-process invocation of the program printed and returned.
struct Invocation {
    int code = -1;
    std::string out;
    std::string err;
};

/// Runs the program as `oilport ARGS...` with an environment that points nowhere real: no default store,
/// the source tree's assets.
inline Invocation Invoke(const std::vector<std::string>& args, Environment environment = {}) {
    std::ostringstream out;
    std::ostringstream err;
    ProgramContext context{out, err, std::move(environment)};
    Invocation result;
    result.code = RunProgram(args, context);
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace app::testing
