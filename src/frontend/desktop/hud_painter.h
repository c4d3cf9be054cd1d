#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "frontend/desktop/view_camera.h"
#include "frontend/desktop/window_input.h"
#include "platform/core/handle.h"
#include "platform/scene/game_object.h"
#include "platform/services/rewarded_outcome.h"

namespace platform {
class World;
}

namespace frontend {

/// A text the HUD drew last: the object's scene path and its box in pixels (origin top-left).
struct DrawnText {
    std::string path;
    std::string text;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool onScreen = false;
};

/// Draws the UI model with Dear ImGui, inside an ImGui frame: screen canvases (texts, plain and filled
/// images, buttons) laid out from their rect transforms, world texts as labels facing the camera, filled
/// world images as arcs, the drag stick, and the stand-in for the ad SDK's rewarded-video answers.
class HudPainter {
public:
    /// Draws; the buttons pressed in it are kept for Deliver.
    void Paint(platform::World& world, const ViewCamera& camera, const WindowInput& input);
    /// Taps the buttons pressed in the last Paint, as a tap on them would (after the frame is drawn, so
    /// nothing the taps change is half drawn).
    void Deliver(platform::World& world);

    const std::vector<DrawnText>& Texts() const { return mTexts; }
    /// The first text drawn for the object at `path`, or null.
    const DrawnText* TextAt(const std::string& path) const;

private:
    std::vector<DrawnText> mTexts;
    std::vector<platform::Ref<platform::GameObject>> mPressed;
    std::optional<platform::RewardedOutcome> mAnswer;
};

/// The object's path from its root ("Canvas/Popup/BuyButton").
std::string ScenePath(const platform::GameObject& object);

}  // namespace frontend
