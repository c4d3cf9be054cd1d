#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/core/handle.h"

class BuildingBase;

/// Starts the world: creates the root building of the unlock tree when first enabled. Everything else the
/// player can unlock grows from that building.
class Floors : public platform::Component {
public:
    /// Building templates; only the first is used. Its name is the root building's storage key.
    std::vector<platform::Ref<BuildingBase>> shops;

    /// Copies the first template to the scene root and sets it up without animation, under its template's
    /// name. With no template there is no world: the error is logged and nothing is made.
    void OnFirstEnable() override;
};
