#pragma once

#include <cstdint>

/// Which way a wall runs in its group: a vertical group stacks walls that are as wide as the thickness, a
/// horizontal group lines up walls that are as high as the thickness.
enum class WallType : int32_t {
    VERTICAL = 0,
    HORIZONTAL = 1,
};
