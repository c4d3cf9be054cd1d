#pragma once

#include "platform/scene/routines/routine.h"
#include "platform/scene/component.h"

/// The root of a room's walls and floors, laid out with rectangles and layout groups while the level is
/// authored. At run time it lets the first frame end, then removes every wall, floor and layout component
/// under it, and itself: the walls stay where the layout put them.
class WallsCreator : public platform::Component {
public:
    static constexpr float kDefaultHeight = 1.0f;
    static constexpr float kDefaultThickness = 0.1f;

    /// Wall height, world units; groups and walls with a negative height take this.
    float height = kDefaultHeight;
    /// Wall thickness, world units; groups and walls with a negative thickness take this.
    float thickness = kDefaultThickness;

    /// Starts the freeze at the end of the first frame.
    void OnFirstEnable() override;

private:
    platform::Routine FreezeCR();
};
