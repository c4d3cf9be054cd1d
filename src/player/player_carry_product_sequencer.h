#pragma once

#include "platform/scene/curve.h"
#include "products/carry_product_sequencer.h"

/// The walking character's vertical stack: laid out like any carried stack, and leaning back with the
/// registered player's speed, higher products more.
class PlayerCarryProductSequencer : public CarryProductSequencer {
public:
    /// The stack leans while the player walks.
    bool isLeaning = false;
    /// Backward offset of a product by its lean input (its height share times the speed).
    platform::Curve leanCurve;
    /// Scales the lean input.
    float leanConstant = 1.0f;

    /// Leans the stacked products by the registered player's current speed; a standing player (or none)
    /// leaves the stack in its last pose.
    void OnPhysicsStep() override;
};
