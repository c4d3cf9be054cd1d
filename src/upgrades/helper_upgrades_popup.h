#pragma once

#include "employees/manager_type.h"
#include "platform/core/handle.h"
#include "upgrades/upgrades_popup.h"

namespace platform {
class GameObject;
}

/// An upgrade popup with one row per hired worker of the shop's manager, in hiring order.
class HelperUpgradesPopup : public UpgradesPopup {
public:
    ManagerType managerType = ManagerType::BarrelEmployeeManager;
    /// The message shown while there is nobody to upgrade.
    platform::Ref<platform::GameObject> youHaveNoHelpers;

    /// Rows for the first hired-worker-count items (never more than there are items), then the slide.
    void ShowClass(Upgrader* shown) override;

    /// How many workers the manager kind of `managerType` has in `shown`'s shop; for Player, every item.
    int HelperCount(const Upgrader& shown) const;
};
