#pragma once

#include <vector>

#include "building_tree/activator_base.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

/// Swaps two sets of scene objects when the site is built: the first set appears and the second goes.
class SceneObjectActivationController : public ActivatorBase {
public:
    /// Hidden while unbuilt, shown once built.
    std::vector<platform::Ref<platform::GameObject>> activateObjects;
    /// Shown while unbuilt, hidden once built.
    std::vector<platform::Ref<platform::GameObject>> deactivateObjects;

    /// Shows `activateObjects` and hides `deactivateObjects`, whatever `state` is.
    void Activate(bool state, bool animate) override;
    /// Hides `activateObjects` and shows `deactivateObjects`, whatever `state` is.
    void Prepare(bool state) override;

private:
    void Apply(bool built);
};
