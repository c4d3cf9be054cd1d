#pragma once

#include "platform/scene/component.h"

/// Hides the prospection center until the first drilling that finds no holes at all.
class ProspectionChecker : public platform::Component {
public:
    static constexpr const char* kUnlockedKey = "is_prospection_unlocked";

    /// Stores the unlock, shows the center and queues a camera visit to it.
    void UnlockProspection();
    /// Hides the object while prospection is locked.
    void OnFirstEnable() override;
};
