/*
 * Turns an activation into one Upgrade() call on the nearest facility. Both flags are ignored, so
 * every activation upgrades again; UpgradeConstructor therefore runs its activators only on a live
 * purchase, not on a restore.
 */
#include "construction/upgrade_activator.h"

#include <fmt/format.h>

#include "construction/i_upgradable.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

void UpgradeActivator::Activate(bool /*state*/, bool /*animate*/) {
    if (IUpgradable* facility = GetComponentInParent<IUpgradable>()) {
        facility->Upgrade();
        return;
    }
    GetLog().Error(
        fmt::format("[TARN] Upgrade activator on '{}' finds no upgradable facility on its object or "
                    "above; nothing upgraded",
                    GetGameObject().Name()));
}

void UpgradeActivator::Prepare(bool /*state*/) {}
