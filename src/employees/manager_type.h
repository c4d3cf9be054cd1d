#pragma once

#include <cstdint>

/// Which worker manager a hiring zone feeds, and whose workers a helper popup lists.
enum class ManagerType : int32_t {
    BarrelEmployeeManager = 0,
    PumperManager = 1,
    Player = 2,
};
