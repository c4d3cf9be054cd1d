#pragma once

#include <span>

namespace platform::testing {

class TestWorld;

/// Holds the joystick at (x, y) for `frames` frames.
struct JoystickStep {
    int frames = 0;
    float x = 0.0f;
    float y = 0.0f;
};

/// Plays the steps in order (each direction set before its first frame), then releases the stick.
void RunJoystickScript(TestWorld& test, std::span<const JoystickStep> steps);

}  // namespace platform::testing
