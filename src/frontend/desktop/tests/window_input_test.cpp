/*
 * Drives WindowInput through presses, moves, key changes and a loss of focus, and reads the
 * outcome back through Direction and the stick getters. A window of 1000 by 800 starts its lower
 * half at y = 400. Each test builds its own WindowInput, so no drag or held key carries over.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "frontend/desktop/window_input.h"

namespace frontend {
namespace {

constexpr glm::vec2 kWindow{1000.0f, 800.0f};
// 12 % of the smaller side.
constexpr float kRadius = 96.0f;

TEST(WindowInputTest, DragsTheStickOnlyFromTheLowerHalf) {
    WindowInput input;
    // One pixel above the halfway line is refused; y = 400 itself already counts as the lower
    // half.
    EXPECT_FALSE(input.PointerDown({500.0f, 399.0f}, kWindow));
    EXPECT_FALSE(input.StickOrigin());
    EXPECT_TRUE(input.PointerDown({500.0f, 400.0f}, kWindow));
    ASSERT_TRUE(input.StickOrigin());
    EXPECT_FLOAT_EQ(input.StickRadius(), kRadius);
}

TEST(WindowInputTest, TurnsADragIntoTheJoysticksDirection) {
    struct Case {
        glm::vec2 move;
        glm::vec2 direction;
    };
    // Screen y grows down, the joystick's up; beyond the rim the length stays 1.
    const Case cases[] = {
        {{0.0f, -kRadius / 2}, {0.0f, 0.5f}},
        {{kRadius, 0.0f}, {1.0f, 0.0f}},
        {{-3 * kRadius, 0.0f}, {-1.0f, 0.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        WindowInput input;
        input.PointerDown({500.0f, 600.0f}, kWindow);
        // The first case moves 48 pixels up, half the radius, for 0.5; the third moves three radii
        // left and is cut back to length 1.
        input.PointerMove(glm::vec2(500.0f, 600.0f) + c.move);
        EXPECT_NEAR(input.Direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(input.Direction().y, c.direction.y, 1e-5f);
        input.PointerUp();
        EXPECT_EQ(input.Direction(), glm::vec2(0.0f));
    }
}

TEST(WindowInputTest, SteersWithKeysToTheRim) {
    WindowInput input;
    input.SetKey(SteerKey::Up, true);
    input.SetKey(SteerKey::Right, true);
    // Two keys give (1, 1), length about 1.41, scaled back to about (0.71, 0.71).
    EXPECT_NEAR(glm::length(input.Direction()), 1.0f, 1e-5f);
    EXPECT_GT(input.Direction().x, 0.0f);
    EXPECT_GT(input.Direction().y, 0.0f);
    input.SetKey(SteerKey::Right, false);
    EXPECT_EQ(input.Direction(), glm::vec2(0.0f, 1.0f));
    // A drag wins while it lasts.
    input.PointerDown({500.0f, 600.0f}, kWindow);
    input.PointerMove({500.0f + kRadius, 600.0f});
    // Up is still held, so y = 0 shows that keys are not added to a drag.
    EXPECT_EQ(input.Direction(), glm::vec2(1.0f, 0.0f));
}

TEST(WindowInputTest, LetsGoOfEverythingWhenFocusGoes) {
    WindowInput input;
    input.SetKey(SteerKey::Left, true);
    input.PointerDown({500.0f, 600.0f}, kWindow);
    input.ReleaseAll();
    EXPECT_EQ(input.Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(input.StickOrigin());
}

}  // namespace
}  // namespace frontend
