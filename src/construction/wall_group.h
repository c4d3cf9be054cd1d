#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/core/handle.h"

class WallsCreator;

/// One side of a room: three walls in a row or a column (wall, opening, wall), split at two points.
class WallGroup : public platform::Component {
public:
    /// Height of its walls; negative takes the creator's.
    float height = -1.0f;
    /// Thickness of its walls; negative takes the creator's.
    float thickness = -1.0f;
    /// The two split points along the side, percent from its start.
    glm::vec2 wallLenght{40.0f, 60.0f};

    /// Lays the side out for `owner`: the shares of its three walls, its own thickness across, and each
    /// wall. Its layout group says the direction; without one it logs and does nothing. Authoring only.
    void Init(WallsCreator* owner);

    /// The creator given to the last Init, else the nearest one above.
    WallsCreator* Creator() const;

private:
    platform::Ref<WallsCreator> mOwner;
};
