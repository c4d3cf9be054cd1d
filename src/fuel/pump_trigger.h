#pragma once

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

class Pump;

/// What entering a pump point does.
enum class ActionType : int32_t { Plug = 0, Pick = 1 };

/// One of a pump's two points: the player stepping onto the pick point takes the gun into their hand,
/// onto the plug point plugs it into the waiting car. Workers call the same operations without haptics.
class PumpTrigger : public platform::Component {
public:
    /// The pump it belongs to.
    platform::Ref<Pump> owner;
    ActionType actionType = ActionType::Plug;

    /// The owner's PickPumpgun; false without an owner.
    bool PickPumpgun(platform::Transform& hand, bool haptic);
    /// The owner's PlugPumpgun; false without an owner.
    bool PlugPumpgun(bool haptic);

    /// The player's body arriving picks or plugs, with a haptic.
    void OnTriggerEnter(platform::Collider& other) override;
};
