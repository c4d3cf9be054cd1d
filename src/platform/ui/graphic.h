#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

/// Anything visible on a canvas: it has a colour, alpha included.
class Graphic : public Component {
public:
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};

    float Alpha() const { return colour.a; }
    /// Keeps red, green and blue.
    void SetAlpha(float alpha) { colour.a = alpha; }
};

}  // namespace platform
