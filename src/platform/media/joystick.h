#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace platform {

/// The on-screen joystick widget. Its direction is the world's joystick input (set by the input layer,
/// scripts and tests): length at most 1, (0, 0) when released. A hidden or disabled widget cannot be
/// touched, so it reads (0, 0).
class Joystick : public Component {
public:
    /// How far the handle travels from the centre, in canvas units (authoring data).
    float handleRange = 1.0f;

    glm::vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
};

/// A joystick that stays where it was placed on the screen.
class FixedJoystick : public Joystick {};

}  // namespace platform
