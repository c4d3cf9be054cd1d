/*
 * Checks that the joystick widget turns the test world's stick input into a direction no longer
 * than 1, and reads zero while hidden or disabled. The fixture places a FixedJoystick under a
 * canvas object, and the last test reads it through a component that samples it every frame.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "platform/media/joystick.h"
#include "platform/media/media_types.h"
#include "platform/scene/world.h"
#include "platform/testing/joystick_script.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::JoystickStep;
using testing::TestWorld;

struct JoystickFixture : ::testing::Test {
    TestWorld test;
    World& world = test.GetWorld();
    FixedJoystick* widget = nullptr;

    void SetUp() override {
        RegisterMediaTypes();
        widget = world.CreateObject("Canvas")->CreateChild("Joystick")->AddComponent<FixedJoystick>();
    }
};

TEST_F(JoystickFixture, TheFixedJoystickIsFoundAsAJoystick) {
    // The lookup asks for the base type and must return the derived widget.
    EXPECT_EQ(world.FindObjectOfType<Joystick>(), widget);
}

TEST_F(JoystickFixture, DirectionComesFromTheInputAndStaysWithinTheRim) {
    struct Case {
        const char* name;
        glm::vec2 input;
        glm::vec2 read;
    };
    // The input (3, 4) has length 5 and is scaled to (0.6, 0.8), which keeps its direction. The
    // tiny input must come through unchanged, so there is no dead zone.
    const Case cases[] = {
        {"inside", {0.3f, -0.4f}, {0.3f, -0.4f}},
        {"past the rim", {3.0f, 4.0f}, {0.6f, 0.8f}},
        {"released", {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"tiny but not zero", {1e-6f, 0.0f}, {1e-6f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test.SetJoystick(c.input.x, c.input.y);
        EXPECT_FLOAT_EQ(widget->Direction().x, c.read.x);
        EXPECT_FLOAT_EQ(widget->Direction().y, c.read.y);
        EXPECT_FLOAT_EQ(widget->Horizontal(), c.read.x);
        EXPECT_FLOAT_EQ(widget->Vertical(), c.read.y);
    }
}

TEST_F(JoystickFixture, AHiddenOrDisabledWidgetReadsZero) {
    // The input stays held for the whole test, so a zero reading can come just from the widget's
    // state, and the value returns without new input.
    test.SetJoystick(0.0f, 1.0f);
    // Hides the canvas, not the widget itself, so an inactive parent has to count too.
    widget->GetGameObject().Parent()->SetActive(false);
    EXPECT_EQ(widget->Direction(), glm::vec2(0.0f, 0.0f));
    widget->GetGameObject().Parent()->SetActive(true);
    widget->SetEnabled(false);
    EXPECT_EQ(widget->Direction(), glm::vec2(0.0f, 0.0f));
    widget->SetEnabled(true);
    EXPECT_EQ(widget->Direction(), glm::vec2(0.0f, 1.0f));
}

// Reads the stick every frame, as the player's movement does.
class StickReader : public Component {
public:
    Joystick* stick = nullptr;
    std::vector<glm::vec2> seen;
    void OnUpdate() override { seen.push_back(stick->Direction()); }
};

TEST_F(JoystickFixture, ScriptsHoldEachDirectionForItsFramesThenRelease) {
    auto* reader = world.CreateObject("Player")->AddComponent<StickReader>();
    reader->stick = widget;
    test.RunFrames(1);  // the reader starts
    // Drops what was read before the script, so the list lines up with the script's frames.
    reader->seen.clear();

    // Two frames to the right, then one frame down with length 2, which is read as -1.
    const JoystickStep script[] = {{2, 1.0f, 0.0f}, {1, 0.0f, -2.0f}};
    testing::RunJoystickScript(test, script);
    // One more frame after the script catches the release, the final (0, 0) in the expected list.
    test.RunFrames(1);

    const std::vector<glm::vec2> expected = {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(reader->seen, expected);
}

}  // namespace
}  // namespace platform
