#pragma once

#include <cstdint>

#include "platform/core/handle.h"

namespace platform {
class GameObject;
}

/// Which face a popup row shows: prices, a free button, or the maximum badge.
enum class ObjectStates : int32_t {
    NORMAL = 0,
    FREE = 1,
    MAX = 2,
};

/// An object of a row that is shown exactly in one state.
struct ObjectStateDefinition {
    ObjectStates state = ObjectStates::NORMAL;
    platform::Ref<platform::GameObject> relatedObject;
};
