/*
 * Reads the world's joystick input on each call, giving zero without a world or while the widget
 * is inactive.
 */
#include "platform/media/joystick.h"

#include "platform/scene/world.h"

namespace platform {

glm::vec2 Joystick::Direction() const {
    World* world = GetWorld();
    if (!world || !IsActiveAndEnabled())
        return {0.0f, 0.0f};
    const JoystickInput& input = world->GetJoystick();
    return {input.x(), input.y()};
}

}  // namespace platform
