#pragma once

#include "platform/scene/curve.h"
#include "products/carry_product_sequencer.h"

/// The game player's carried stack: products lie on their side in rows of `frontStacking` + 1 from front to
/// back, rows on top of each other; while the registered player walks, the stack leans back with speed and
/// sways sideways in turns.
class PlayerOilCarryProductSequencer : public CarryProductSequencer {
public:
    /// The stack leans and sways while the player walks.
    bool isLeaning = false;
    /// Sideways sway of a product by its height share (index over count), times the sway state.
    platform::Curve leanCurve;
    /// Scales the backward lean.
    float leanConstant = 1.0f;
    /// Scales the sideways sway.
    float horizontalLeanConstant = 5.0f;
    /// Divides a product's depth in the backward lean: larger is stiffer.
    float squishAmount = 4.0f;
    /// The current sway, between -1 (left) and 1 (right); eases toward the turn while the player walks fast.
    float horizontalLeanVariable = 0.0f;
    /// Products per row minus one; read as the nearest whole number, negative as 0 (a plain column).
    float frontStacking = 0.0f;
    /// The registered player's last speed seen while it moved, units per second.
    float playerSpeed = 0.0f;
    /// Products are barrels that roll: their roll component is switched on when they are laid out.
    bool isRolling = false;

    /// Lays the products out in rows, lying on their side, and tells the carrier.
    void Reorder() override;
    /// Barrel workers' stack upgrade: capacity := `level` + 5.
    virtual void ChangeEmployeeCapacity(int level);
    /// Leans and sways the stacked products by the registered player's speed and turn; a standing player
    /// (or none) leaves the stack in its last pose.
    void OnPhysicsStep() override;

    /// `frontStacking` as the place in a row that completes it: rounded to the nearest integer, at least 0.
    int LastPlaceInRow() const;
};
