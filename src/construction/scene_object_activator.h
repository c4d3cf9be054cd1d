#pragma once

#include <vector>

#include "building_tree/activator_base.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

/// Shows scene objects once the site is built: they are hidden while the site is unbuilt and shown after
/// building, also after a restart.
class SceneObjectActivator : public ActivatorBase {
public:
    /// The objects switched; entries that are gone are skipped.
    std::vector<platform::Ref<platform::GameObject>> objects;

    /// Every object's active flag := `state`.
    void Activate(bool state, bool animate) override;
    /// Every object's active flag := `state`.
    void Prepare(bool state) override;
};
