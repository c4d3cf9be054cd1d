#pragma once

#include <ostream>

#include "app/environment.h"

namespace app {

/// Where a command writes and what it knows of its surroundings; tests pass string streams and their own
/// environment.
struct ProgramContext {
    std::ostream& out;
    std::ostream& err;
    Environment environment;
};

}  // namespace app
