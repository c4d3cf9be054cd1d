#pragma once

#include <cstdint>

#include "building_tree/building_base.h"

/// The usual building: it scales in from nothing when built live, with everything inside switched off
/// until the scale-in has ended.
class Building : public BuildingBase {
public:
    /// Seconds of the scale-in; negative or not finite counts as 0.
    float appearDuration = 0.3f;

    /// Switches the recorded activities off, scales the building from 0 to 1 over `appearDuration` and
    /// switches them back on once that time has passed. The switch-on keeps its own timer: other tweens
    /// on the building's transform, or a kill of its tweens, never leave it switched off; only the
    /// building's destruction cancels it.
    void Animate() override;

private:
    /// Counts the scale-ins, so that only the latest one switches the building back on.
    uint32_t mAppearance = 0;
};
