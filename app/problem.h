#pragma once

#include <string>

namespace app {

/// One thing wrong with an input file: which file, where in it (a JSON path such as "/steps/3/at", empty
/// for the whole file) and what was expected.
struct Problem {
    std::string file;
    std::string jsonPath;
    std::string message;

    /// "FILE: JSONPATH: message", or "FILE: message" for the whole file.
    std::string Format() const {
        return jsonPath.empty() ? file + ": " + message : file + ": " + jsonPath + ": " + message;
    }
};

}  // namespace app
