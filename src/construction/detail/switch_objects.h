#pragma once

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

namespace construction::detail {

/// Sets the active flag of every listed object that still exists.
inline void SetAllActive(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    // Copied: switching an object on runs its hooks, which may edit the list.
    const std::vector<platform::Ref<platform::GameObject>> toSwitch = objects;
    for (const platform::Ref<platform::GameObject>& object : toSwitch) {
        if (platform::GameObject* live = object.Get())
            live->SetActive(active);
    }
}

}  // namespace construction::detail
