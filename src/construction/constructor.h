#pragma once

#include "building_tree/constructor_base.h"

/// The usual site: it asks for one camera visit per install when it is unlocked during play.
class Constructor : public ConstructorBase {
public:
    /// Ask the camera to visit the site when it is unlocked.
    bool focusWhenUnlocked = true;
    /// Whether the dependencies held when the site was set up; kept from Init on.
    bool isVisible = false;

    /// The base set-up, then `isVisible` from the dependencies now.
    void Init(BuildingBase* owner) override;
    /// The dependencies; the first time they differ from `isVisible` with `focusWhenUnlocked`, the site
    /// stores its "_focused" flag and asks for a camera visit, once per install.
    bool checkDependencies() override;
};
