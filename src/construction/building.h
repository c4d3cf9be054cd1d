#pragma once

#include "construction/building_base.h"

/// The usual building: it scales in from nothing when built live, with everything inside switched off
/// until the scale-in has ended.
class Building : public BuildingBase {
public:
    /// Seconds of the scale-in.
    float appearDuration = 0.3f;

    /// Switches the recorded activities off, scales the building from 0 to 1 over `appearDuration` and
    /// switches them back on when the scale-in completes.
    void Animate() override;
};
