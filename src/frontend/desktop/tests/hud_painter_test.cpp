/*
 * Runs HudPainter through Dear ImGui frames without a window and checks the clicks and texts that
 * result. The fixture builds a canvas with one button and one text; Frame feeds the pointer to
 * ImGui, paints, ends the frame and then delivers the taps to the world. A listener on the button
 * counts what arrives.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "frontend/desktop/hud_painter.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace frontend {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// A HUD painted with Dear ImGui and no backend: the pointer is set by hand, nothing reaches a screen.
class HudPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // A null name keeps ImGui from loading or saving window settings on disk, so runs do not
        // affect each other.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kWidth, kHeight);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Fetching the pixels makes ImGui build its font atlas, which a rendering backend would
        // otherwise see to. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        platform::World& world = mWorld.GetWorld();
        platform::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        mButtonObject = world.CreateObject("Buy", canvas);
        auto* rect = mButtonObject->AddComponent<platform::RectTransform>();
        rect->sizeDelta = {300.0f, 150.0f};
        mButton = mButtonObject->AddComponent<platform::Button>();
        mButton->AddListener([this] { ++mClicks; });
        platform::GameObject* money = world.CreateObject("MoneyText", canvas);
        money->AddComponent<platform::Text>()->text = "400";
        mWorld.RunFrames(1);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    /// One painted frame with the pointer at `at`, held down or not, then the taps it made.
    void Frame(ImVec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = at;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        mPainter.Paint(mWorld.GetWorld(), mCamera, mInput);
        ImGui::Render();
        // Delivery follows Render, so the button's listener runs once the ImGui frame is over.
        mPainter.Deliver(mWorld.GetWorld());
    }
    /// Presses and lets go at `at`, as a tap does.
    void Tap(ImVec2 at) {
        // ImGui finds presses and releases by comparing frames, and hovering by the windows of the
        // frame before. The pointer therefore rests on the spot for one frame before the press,
        // and a frame follows the release to catch a click that repeats.
        Frame(at, false);
        Frame(at, true);
        Frame(at, false);
        Frame(at, false);
    }

    platform::testing::TestWorld mWorld;
    platform::GameObject* mButtonObject = nullptr;
    platform::Button* mButton = nullptr;
    int mClicks = 0;
    HudPainter mPainter;
    WindowInput mInput;
    // Has the same size as ImGui's display, so both use the same pixel range.
    ViewCamera mCamera = MakeViewCamera({}, kWidth, kHeight);
};

TEST_F(HudPainterTest, ATapOnAButtonClicksItOnceAfterTheFrame) {
    Tap(ImVec2(kWidth / 2.0f, kHeight / 2.0f));
    EXPECT_EQ(mClicks, 1);
    EXPECT_EQ(mButton->ClickCount(), 1);
    // This is the bottom left corner, (20, 700), as y runs downwards.
    Tap(ImVec2(20.0f, kHeight - 20.0f));
    EXPECT_EQ(mClicks, 1) << "a tap beside the button clicked it";
}

TEST_F(HudPainterTest, TheButtonsOwnRulesStillDecide) {
    mButton->interactable = false;
    Tap(ImVec2(kWidth / 2.0f, kHeight / 2.0f));
    EXPECT_EQ(mClicks, 0);
    // Restored so that the scale alone can stop the next tap.
    mButton->interactable = true;
    // Scaled to nothing, the button is neither drawn nor tappable.
    mButtonObject->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    Tap(ImVec2(kWidth / 2.0f, kHeight / 2.0f));
    EXPECT_EQ(mClicks, 0);
}

TEST_F(HudPainterTest, DrawsTheScreenTextsWhereItSays) {
    Frame(ImVec2(0.0f, 0.0f), false);
    const DrawnText* money = mPainter.TextAt("Canvas/MoneyText");
    // Stops the test here on null, because the checks below dereference the pointer.
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(money->onScreen);
    EXPECT_EQ(money->text, "400");
    EXPECT_GT(money->max.x, money->min.x);
    EXPECT_GT(money->max.y, money->min.y);
    EXPECT_LT(money->max.y, kHeight / 4.0f) << "the flowing text starts at the top";
}

}  // namespace
}  // namespace frontend
