#pragma once

#include "building_tree/building_base.h"

/// The usual building: it scales in from nothing when built live, with everything inside switched off
/// until the scale-in has ended.
class Building : public BuildingBase {
public:
    /// Seconds of the scale-in; negative or not finite counts as 0.
    float appearDuration = 0.3f;

    /// Scales in over `appearDuration` with its activities off (ScaleIn).
    void Animate() override;
};
