#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace frontend {

/// Keys that steer the player as the joystick does (WASD and the arrows).
enum class SteerKey { Up, Down, Left, Right };

/// The joystick as a window player works it: a drag that starts on the lower half of the screen moves a
/// drawn stick around where it began, and the steering keys push it to the rim. A drag wins over keys.
/// Pixels have their origin top-left, y down; the direction is the joystick's (x right, y up), length at
/// most 1.
class WindowInput {
public:
    /// The stick's reach in pixels, as a share of the smaller side of the window.
    static constexpr float kStickRadiusShare = 0.12f;

    /// A press at `pixel` in a window of `size`: starts a drag when on the lower half. Returns whether it
    /// did.
    bool PointerDown(glm::vec2 pixel, glm::vec2 size);
    void PointerMove(glm::vec2 pixel);
    void PointerUp();
    void SetKey(SteerKey key, bool down);
    /// Lets go of everything (the window lost focus: releases would never come).
    void ReleaseAll();

    glm::vec2 Direction() const;
    /// Where the drawn stick's base is, while dragging.
    std::optional<glm::vec2> StickOrigin() const { return mDragging ? std::optional(mOrigin) : std::nullopt; }
    glm::vec2 StickPosition() const { return mPointer; }
    float StickRadius() const { return mRadius; }

private:
    bool mDragging = false;
    glm::vec2 mOrigin{0.0f};
    glm::vec2 mPointer{0.0f};
    float mRadius = 1.0f;
    bool mKeys[4] = {false, false, false, false};
};

}  // namespace frontend
