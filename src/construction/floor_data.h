#pragma once

#include "platform/scene/component.h"

class WallsCreator;

/// The floor of a room: a slab the size of the creator's rectangle, sunk by `yOffset`.
class FloorData : public platform::Component {
public:
    /// How far the floor's top lies below the walls' base, world units.
    float yOffset = 0.01f;
    /// Slab thickness, world units.
    float thickness = 0.01f;

    /// Scales the slab to the creator's rectangle and places it. Authoring only.
    void Init(WallsCreator* owner);
};
