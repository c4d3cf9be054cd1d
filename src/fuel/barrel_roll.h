#pragma once

#include "platform/scene/component.h"

/// Spins the empty-barrel model about its vertical axis while the player walks.
class BarrelRoll : public platform::Component {
public:
    /// Below this player speed nothing turns.
    static constexpr float kLeastPlayerSpeed = 0.1f;

    /// Degrees per second, before the barrel's own factor.
    float rotationSpeed = 1.0f;
    /// The barrel's own factor, drawn in [0.5, 1.5] at start.
    float randomCoefficient = 1.0f;

    void OnFirstEnable() override;
    void OnUpdate() override;
};
