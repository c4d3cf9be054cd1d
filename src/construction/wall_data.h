#pragma once

#include "construction/wall_type.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

class WallGroup;

/// One wall of a group; its rectangle gives length and thickness, its mesh is stretched to match.
class WallData : public platform::Component {
public:
    /// Height; negative takes the group's, then the creator's.
    float height = -1.0f;
    /// Thickness; negative takes the group's, then the creator's.
    float thickness = -1.0f;
    /// The visible wall, scaled to the rectangle; none leaves only the rectangle.
    platform::Ref<platform::GameObject> wallMesh;

    /// Sets the rectangle's thickness across `type` and fits the mesh to it. Authoring only.
    void Init(WallGroup* owner, WallType type);
};
