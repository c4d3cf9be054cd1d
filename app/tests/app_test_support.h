#pragma once

#include <filesystem>
#include <optional>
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

/// What `oilport prefs get` prints for `key` on the store at `store`, without the line end; none when the
/// key is absent or unreadable.
inline std::optional<std::string> StoredText(const std::string& store, const std::string& key) {
    const Invocation get = Invoke({"prefs", "--store", store, "get", key});
    if (get.code != 0)
        return std::nullopt;
    std::string text = get.out;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace app::testing
