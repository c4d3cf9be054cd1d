#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class SkinnedMeshRenderer;
}  // namespace platform

/// One level's fuel tank model of the gas station: blend shape 0 of its mesh shows the fill, 0 to 100.
class FuelTank : public platform::Component {
public:
    /// The model whose blend shape 0 shows the fill.
    platform::Ref<platform::SkinnedMeshRenderer> tankMesh;
    /// Fuel shown.
    float currentAmount = 0.0f;
    /// Capacity of this tank.
    float maxCapacity = 0.0f;

    /// Takes the capacity, shows `amount` and activates the tank's object.
    void Setup(float maxAmount, float amount);
    /// Shows `value` clamped into [0, capacity]; a tank without capacity shows an empty blend.
    void SetValue(float value);
    bool HasSpace() const { return currentAmount < maxCapacity; }
    bool HasOil() const { return currentAmount > 0.0f; }
};
