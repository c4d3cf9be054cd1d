/*
 * Merges a pointer drag and four steering keys into one direction. PointerDown fixes the origin
 * and radius, PointerMove updates the pointer, and Direction works out the result from that state
 * on each call. Only mDragging decides whether the drag or the keys count, so a pointer stored
 * without a drag steers nothing.
 */
#include "frontend/desktop/window_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>

namespace frontend {

bool WindowInput::PointerDown(glm::vec2 pixel, glm::vec2 size) {
    // A refused press changes no state; the negated test also refuses a NaN position.
    if (!(pixel.y >= size.y * 0.5f))
        return false;
    mDragging = true;
    mOrigin = mPointer = pixel;
    // The floor of 1 keeps Direction from dividing by zero in a window without area.
    mRadius = std::max(1.0f, kStickRadiusShare * std::min(size.x, size.y));
    return true;
}

void WindowInput::PointerMove(glm::vec2 pixel) {
    mPointer = pixel;
}

void WindowInput::PointerUp() {
    mDragging = false;
}

void WindowInput::SetKey(SteerKey key, bool down) {
    mKeys[static_cast<int>(key)] = down;
}

void WindowInput::ReleaseAll() {
    mDragging = false;
    std::fill(std::begin(mKeys), std::end(mKeys), false);
}

glm::vec2 WindowInput::Direction() const {
    glm::vec2 direction{0.0f};
    if (mDragging) {
        // Screen y grows downward; the joystick's grows upward.
        direction = glm::vec2(mPointer.x - mOrigin.x, mOrigin.y - mPointer.y) / mRadius;
    } else {
        // Opposite keys held together cancel out to 0.
        direction.x = static_cast<float>(mKeys[static_cast<int>(SteerKey::Right)]) -
                      static_cast<float>(mKeys[static_cast<int>(SteerKey::Left)]);
        direction.y = static_cast<float>(mKeys[static_cast<int>(SteerKey::Up)]) -
                      static_cast<float>(mKeys[static_cast<int>(SteerKey::Down)]);
    }
    const float length = glm::length(direction);
    if (!std::isfinite(length))
        return glm::vec2(0.0f);
    return length > 1.0f ? direction / length : direction;
}

}  // namespace frontend
