#pragma once

#include "platform/scene/component.h"

namespace platform {
class Collider;
}

/// Empties the registered player's stack when a "Player" body leaves the trigger volume on its object.
class PlayerProductStackerCleaner : public platform::Component {
public:
    /// Any "Player" body leaving empties the registered player's container; nothing without one.
    void OnTriggerExit(platform::Collider& other) override;
};

/// A stacker cleaner that sizes its trigger to the enclosing shop's rectangle, one unit wider on each
/// side and two units high.
class WallsProductStackerCleaner : public PlayerProductStackerCleaner {
public:
    /// Sizes the box trigger (adding one when the object has no box collider) to the shop's rectangle.
    void OnFirstEnable() override;
};
