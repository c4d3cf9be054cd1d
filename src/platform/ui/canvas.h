#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace platform {

/// Where a canvas draws.
enum class CanvasRenderMode : int32_t {
    /// Over the screen (the HUD, popups).
    Screen,
    /// In the scene as an object (price tags, gauges above machines).
    World,
};

/// Root of a piece of UI. Data only: nothing is laid out or drawn headless.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::Screen;
    /// Higher draws on top of other canvases.
    int sortingOrder = 0;
};

}  // namespace platform
