#pragma once

#include "building_tree/activator_base.h"

/// Upgrades the facility its site belongs to: the nearest upgradable on its object or its ancestors.
class UpgradeActivator : public ActivatorBase {
public:
    /// Upgrade() on the nearest upgradable; without one it logs and does nothing.
    void Activate(bool state, bool animate) override;
    /// Nothing to prepare.
    void Prepare(bool state) override;
};
