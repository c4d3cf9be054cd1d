#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

/// Watches one demanding facility: asks the shop's managers for a worker while it has room, and withdraws
/// the request once it is full.
class SupplyDemander : public platform::Component {
public:
    /// Seconds between two passes.
    float waitTime = 1.0f;

    void OnFirstEnable() override { StartRoutine(DemandCR()); }

private:
    platform::Routine DemandCR();
};
