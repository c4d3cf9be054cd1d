/*
 * Turns a list of joystick steps into direction changes and frame ticks, with no frame run after
 * the final release.
 */
#include "platform/testing/joystick_script.h"

#include "platform/testing/test_world.h"

namespace platform::testing {

void RunJoystickScript(TestWorld& test, std::span<const JoystickStep> steps) {
    for (const JoystickStep& step : steps) {
        test.SetJoystick(step.x, step.y);
        test.RunFrames(step.frames);
    }
    test.SetJoystick(0.0f, 0.0f);
}

}  // namespace platform::testing
