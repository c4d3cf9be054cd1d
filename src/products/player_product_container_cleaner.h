#pragma once

#include "platform/scene/component.h"

namespace platform {
class Collider;
}

/// Empties the stack of a "Player" body that leaves the trigger volume on its object.
class PlayerProductContainerCleaner : public platform::Component {
public:
    /// The leaving body's own container, if it has one, loses all its products.
    void OnTriggerExit(platform::Collider& other) override;
};
