#pragma once

/// A facility with levels. The upgrade activator of its upgrade site raises the level on a live purchase;
/// the facility restores its stored level itself at start.
class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    /// Raises the level by one (nothing at the top level) and applies it.
    virtual void Upgrade() = 0;
    /// Applies the current level (models, capacities).
    virtual void LoadUpgrades() = 0;
};
