/*
 * Turns the world's UI components into ImGui drawing and carries the player's clicks back. Paint
 * gathers the active texts, images and buttons, orders them by canvas, and places each one either
 * through Layout, if it belongs to the screen, or by projecting its world position through the
 * camera. The drag stick and a small panel for rewarded-video answers go on top. Clicks are only
 * noted during Paint, in mPressed and mAnswer; Deliver acts on them and must follow Paint, since
 * the next Paint discards them.
 */
#include "frontend/desktop/hud_painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <imgui.h>

#include "platform/media/renderer.h"
#include "platform/physics/collider.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/services/rewarded_outcome.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_click.h"

namespace frontend {

namespace {

// These sizes are window pixels and do not grow with Layout's scale.
constexpr float kWorldLabelSize = 16.0f;
constexpr float kRingRadius = 16.0f;
constexpr float kRingThickness = 5.0f;
constexpr float kMargin = 8.0f;
constexpr float kPi = 3.14159265358979f;

// A box in window pixels with y pointing down: min is the top left, max the bottom right.
// Layout::Of keeps the corners in that order, so Size is not negative.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
};

// The colour's own alpha and the group alpha multiply: 0.5 and 0.5 give 0.25, or 64 out of 255.
ImU32 ToImColour(platform::Colour colour, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(colour.r, colour.g, colour.b, std::clamp(colour.a * alpha, 0.0f, 1.0f)));
}

ImVec2 ToIm(glm::vec2 point) {
    return ImVec2(point.x, point.y);
}

// The search starts at the object itself, so an object carrying a canvas belongs to that canvas
// and not to one further up.
const platform::Canvas* NearestCanvas(const platform::GameObject& object) {
    for (const platform::GameObject* at = &object; at; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<platform::Canvas>())
            return canvas;
    }
    return nullptr;
}

/// A screen canvas is the HUD's, unless it hangs on a thing in the world (an object below it has a
/// collider or a renderer: a pad's price panel), which it then goes with; texts and images outside any
/// canvas stand in the world too.
bool OnScreen(const platform::GameObject& object) {
    const platform::Canvas* canvas = NearestCanvas(object);
    if (!canvas || canvas->renderMode != platform::CanvasRenderMode::Screen)
        return false;
    // Starts above the canvas, so a collider or renderer on the canvas object itself does not move
    // it into the world.
    for (const platform::GameObject* at = canvas->GetGameObject().Parent(); at; at = at->Parent()) {
        if (at->GetComponent<platform::Collider>() || at->GetComponent<platform::Renderer>())
            return false;
    }
    return true;
}

/// The product of the canvas groups' alphas above and at `object`, and whether any of their objects is
/// scaled to nothing (how the game hides a widget without deactivating it).
float VisibleAlpha(const platform::GameObject& object) {
    // The lossy scale includes the parents, so a parent scaled to zero hides everything below it.
    // Depth does not count, as a flat widget has none to show.
    const glm::vec3 scale = object.GetTransform().LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f)
        return 0.0f;
    float alpha = 1.0f;
    // A group that ignores its parents still applies its own alpha before the walk ends: 0.5 here
    // under a parent's 0.2 gives 0.5, not 0.1. A disabled group neither fades nor ends the walk.
    for (const platform::GameObject* at = &object; at; at = at->Parent()) {
        if (const auto* group = at->GetComponent<platform::CanvasGroup>();
            group && group->IsActiveAndEnabled()) {
            alpha *= group->Alpha();
            if (group->ignoreParentGroups)
                break;
        }
    }
    return alpha;
}

/// Lays out rect transforms against the window, in canvas units scaled to the game's reference screen.
class Layout {
public:
    Layout(platform::World& world, glm::vec2 window) : mWindow(window) {
        const platform::Screen& screen = world.GetScreen();
        // The game is laid out for a phone held upright; a desktop window lies on its side, so the short
        // sides are matched (matching the long ones would shrink every widget to a third).
        mScale = std::min(window.x, window.y) /
                 static_cast<float>(std::max(std::min(screen.width, screen.height), 1));
    }

    float Scale() const { return mScale; }

    // Finds an object's box by first finding its parent's, keeping each result so that shared
    // parents are worked out once. A root or a canvas starts from the whole window, even a canvas
    // nested in another. An object without a rect transform takes over its parent's box unchanged.
    Rect Of(const platform::GameObject& object) {
        if (const auto found = mRects.find(&object); found != mRects.end())
            return found->second;
        Rect rect{{0.0f, 0.0f}, mWindow};
        if (object.Parent() && !object.GetComponent<platform::Canvas>())
            rect = Of(*object.Parent());
        if (const auto* transform = object.GetComponent<platform::RectTransform>()) {
            // Anchors and pivots count from the bottom left, as the canvas does; pixels from the top left.
            const glm::vec2 parentMin{rect.min.x, rect.max.y};
            // The height is negative, so an anchor's y runs upwards from the bottom edge. In a
            // 1280x720 window, anchor (0.5, 0) lands on pixel (640, 720).
            const glm::vec2 parentSize{rect.Size().x, -rect.Size().y};
            const glm::vec2 anchorMin = parentMin + transform->anchorMin * parentSize;
            const glm::vec2 anchorMax = parentMin + transform->anchorMax * parentSize;
            const glm::vec2 flip{1.0f, -1.0f};
            // Example at scale 2/3, both anchors at pixel (640, 720), pivot (0.5, 0.5): sizeDelta
            // (300, 90) gives size (200, -60), and the anchored position (0, 60) moves the pivot
            // up to (640, 680). The corner is then (540, 710) and its opposite (740, 650). With
            // anchors apart, sizeDelta is added to the distance between them.
            const glm::vec2 size = (anchorMax - anchorMin) + transform->sizeDelta * mScale * flip;
            const glm::vec2 pivot = anchorMin + (anchorMax - anchorMin) * transform->pivot +
                                    transform->AnchoredPosition() * mScale * flip;
            const glm::vec2 corner = pivot - transform->pivot * size;
            // The height is usually negative here, so the corners are sorted to make min the top
            // left again: (540, 650) to (740, 710) in the example.
            rect = {glm::min(corner, corner + size), glm::max(corner, corner + size)};
        }
        mRects[&object] = rect;
        return rect;
    }

    /// Texts without a rect of their own flow down from their parent's top left, one line each.
    glm::vec2 NextLine(const platform::GameObject& object, float lineHeight) {
        const platform::GameObject* parent = object.Parent() ? object.Parent() : &object;
        // The height used is counted per parent, so siblings share one column. Two lines of height
        // 20 start 8 and 32 pixels below the parent's top: 8 + 20 + 4. A call claims its line, so
        // ask once per text.
        float& used = mFlow[parent];
        const Rect rect = Of(*parent);
        const glm::vec2 at = rect.min + glm::vec2(kMargin, kMargin + used);
        used += lineHeight + kMargin * 0.5f;
        return at;
    }

private:
    glm::vec2 mWindow;
    float mScale = 1.0f;
    // Both maps are keyed by plain object pointers and hold positions for one window size, so a
    // Layout must not outlive the Paint that made it.
    std::map<const platform::GameObject*, Rect> mRects;
    std::map<const platform::GameObject*, float> mFlow;
};

// Draws a full dark ring as the track and the filled share over it. PathStroke empties the path,
// so the second arc starts afresh.
void DrawRing(ImDrawList& draw, glm::vec2 centre, float share, platform::Colour colour, float alpha) {
    draw.PathArcTo(ToIm(centre), kRingRadius, 0.0f, 2.0f * kPi, 32);
    draw.PathStroke(IM_COL32(30, 30, 30, 160), 0, kRingThickness);
    if (share <= 0.0f)
        return;
    // From twelve o'clock, clockwise, as the game's radial fills run.
    const float start = -0.5f * kPi;
    // Angles grow clockwise because y points down: a share of 0.25 runs from -pi/2 to 0, twelve to
    // three o'clock. Shares above 1 stop at a full turn.
    draw.PathArcTo(ToIm(centre), kRingRadius, start, start + 2.0f * kPi * std::min(share, 1.0f), 32);
    draw.PathStroke(ToImColour(colour, alpha), 0, kRingThickness);
}

// Falls back to the object's name when no label is found or its text is empty, so the button still
// shows something to read.
std::string ButtonLabel(const platform::GameObject& object) {
    if (const auto* label = object.GetComponentInChildren<platform::TextLabel>();
        label && !label->text.empty())
        return label->text;
    return object.Name();
}

}  // namespace

// Walks up from the object and puts each parent's name in front. Siblings of the same name get the
// same path, so a path need not single out one object.
std::string ScenePath(const platform::GameObject& object) {
    std::string path = object.Name();
    for (const platform::GameObject* at = object.Parent(); at; at = at->Parent())
        path = at->Name() + "/" + path;
    return path;
}

// The pointer leads into mTexts, so it is good only until the next Paint. Texts that were not
// drawn, such as hidden ones and the labels of screen buttons, are not found.
const DrawnText* HudPainter::TextAt(const std::string& path) const {
    for (const DrawnText& text : mTexts) {
        if (text.path == path)
            return &text;
    }
    return nullptr;
}

void HudPainter::Paint(platform::World& world, const ViewCamera& camera, const WindowInput& input) {
    // Presses that were never delivered are dropped here, so an old click cannot fire in a later
    // frame.
    mTexts.clear();
    mPressed.clear();
    const glm::vec2 window{static_cast<float>(camera.width), static_cast<float>(camera.height)};
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ToIm(window));
    // The overlay covers the whole window and takes clicks, so it must not come to the front when
    // focused: it would then cover the rewarded-video panel.
    constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                          ImGuiWindowFlags_NoBringToFrontOnFocus |
                                          ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##hud", nullptr, kOverlay);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    Layout layout(world, window);

    // Canvases draw in their sorting order, later ones on top; within one, in scene order.
    std::vector<const platform::Component*> widgets;
    // An object with both an image and a button appears once for each component, and the loop
    // below decides which of them draws.
    for (const platform::Component* component : world.AllComponents()) {
        if (component->IsActiveAndEnabled() && (dynamic_cast<const platform::TextLabel*>(component) ||
                                                dynamic_cast<const platform::Image*>(component) ||
                                                dynamic_cast<const platform::Button*>(component))) {
            widgets.push_back(component);
        }
    }
    // The sort has to be stable to keep scene order among equals: orders 0, 5, 0 become both zeros
    // in their old order, then 5. Widgets outside any canvas count as 0.
    std::stable_sort(widgets.begin(), widgets.end(), [](const auto* a, const auto* b) {
        const auto* canvasA = NearestCanvas(a->GetGameObject());
        const auto* canvasB = NearestCanvas(b->GetGameObject());
        return (canvasA ? canvasA->sortingOrder : 0) < (canvasB ? canvasB->sortingOrder : 0);
    });

    for (const platform::Component* widget : widgets) {
        const platform::GameObject& object = widget->GetGameObject();
        // A hidden widget is skipped entirely, so it leaves no entry in mTexts and a hidden button
        // gives ImGui nothing to click.
        const float alpha = VisibleAlpha(object);
        if (alpha <= 0.0f)
            continue;
        const bool onScreen = OnScreen(object);
        if (const auto* label = dynamic_cast<const platform::TextLabel*>(widget)) {
            if (label->text.empty())
                continue;
            // Labels of buttons are drawn by their button.
            if (onScreen && object.GetComponentInParent<platform::Button>())
                continue;
            // Screen text scales with the layout but stays at 10 pixels or more: a font size of 12
            // at scale 2/3 would be 8 and becomes 10. World labels keep one size at any distance.
            const float size = onScreen ? std::max(label->fontSize * layout.Scale(), 10.0f) : kWorldLabelSize;
            const bool hasRect = object.GetComponent<platform::RectTransform>() != nullptr;
            // Screen texts wrap inside their rect (or the window, without one); world labels stay one line.
            const float wrap = !onScreen ? 0.0f
                               : hasRect ? std::max(layout.Of(object).Size().x, size * 12.0f)
                                         : window.x - 2.0f * kMargin;
            // The same size and wrap width must go to AddText below, or the text would not fit the
            // box measured here. A wrap of 0 turns wrapping off.
            const ImVec2 extent = font->CalcTextSizeA(size, 1e6f, wrap, label->text.c_str());
            glm::vec2 at;
            if (onScreen) {
                // With a rect the text is centred on it and may stick out on both sides, since the
                // wrap width is at least twelve font sizes even in a narrow rect.
                at = hasRect ? (layout.Of(object).min + layout.Of(object).max) * 0.5f -
                                   glm::vec2(extent.x, extent.y) * 0.5f
                             : layout.NextLine(object, extent.y);
            } else {
                // A position the camera gives no pixel for has no place in the window, so its
                // label is left out.
                const auto pixel = camera.ToPixel(object.GetTransform().Position());
                if (!pixel)
                    continue;
                at = *pixel - glm::vec2(extent.x, extent.y) * 0.5f;
            }
            const glm::vec2 end = at + glm::vec2(extent.x, extent.y);
            draw.AddRectFilled(ToIm(at - glm::vec2(3.0f)), ToIm(end + glm::vec2(3.0f)),
                               IM_COL32(0, 0, 0, static_cast<int>(120 * alpha)), 3.0f);
            draw.AddText(font, size, ToIm(at), ToImColour(label->colour, alpha), label->text.c_str(), nullptr,
                         wrap);
            // Records the bare text box, without the 3 pixels of background drawn around it.
            mTexts.push_back({ScenePath(object), label->text, at, end, onScreen});
        } else if (const auto* image = dynamic_cast<const platform::Image*>(widget)) {
            // Of the images standing in the world only filled ones are drawn, as progress rings of
            // a fixed pixel size; plain ones are passed over.
            if (!onScreen) {
                if (image->imageType != platform::ImageType::Filled)
                    continue;
                if (const auto pixel = camera.ToPixel(object.GetTransform().Position()))
                    DrawRing(draw, *pixel, image->FillAmount(), image->colour, alpha);
                continue;
            }
            // A HUD image with no rect of its own has no authored size, and a button's face is the button.
            if (!object.GetComponent<platform::RectTransform>() || object.GetComponent<platform::Button>())
                continue;
            Rect rect = layout.Of(object);
            // A filled image shrinks towards its left edge: 200 pixels wide at a fill of 0.25
            // leaves 50.
            if (image->imageType == platform::ImageType::Filled)
                rect.max.x = rect.min.x + rect.Size().x * image->FillAmount();
            draw.AddRectFilled(ToIm(rect.min), ToIm(rect.max), ToImColour(image->colour, alpha));
        } else if (const auto* button = dynamic_cast<const platform::Button*>(widget); button && onScreen) {
            const Rect rect = layout.Of(object);
            // ImGui reads a size of 0 as "fit the label", so a collapsed rect would otherwise turn
            // into a visible button.
            if (rect.Size().x < 1.0f || rect.Size().y < 1.0f)
                continue;
            ImGui::SetCursorScreenPos(ToIm(rect.min));
            // A button that cannot be used is still drawn, greyed out, and ImGui reports no press
            // for it. Each BeginDisabled needs its EndDisabled, so nothing may leave the loop body
            // between them.
            ImGui::BeginDisabled(!button->IsInteractable());
            // ImGui shows only what stands before "##" but tells widgets apart by the whole
            // string, so two buttons both reading "Buy" at different paths stay separate.
            const std::string id = ButtonLabel(object) + "##" + ScenePath(object);
            // Kept as a Ref, because the object may be gone by the time Deliver gets to it.
            if (ImGui::Button(id.c_str(), ToIm(rect.Size())))
                mPressed.emplace_back(const_cast<platform::GameObject*>(&object));
            ImGui::EndDisabled();
        }
    }

    if (const auto origin = input.StickOrigin()) {
        const glm::vec2 offset = input.StickPosition() - *origin;
        const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        // Keeps the knob on the rim when the pointer goes further: with radius 100 and offset
        // (300, 400), length 500, the offset shrinks by 0.2 to (60, 80). The division happens only
        // for lengths above the radius. This affects the drawing alone, not the steering.
        const glm::vec2 knob = length > input.StickRadius()
                                   ? *origin + offset * (input.StickRadius() / length)
                                   : input.StickPosition();
        draw.AddCircleFilled(ToIm(*origin), input.StickRadius(), IM_COL32(255, 255, 255, 50), 32);
        draw.AddCircle(ToIm(*origin), input.StickRadius(), IM_COL32(255, 255, 255, 140), 32, 2.0f);
        draw.AddCircleFilled(ToIm(knob), input.StickRadius() * 0.4f, IM_COL32(255, 255, 255, 170), 24);
    }
    ImGui::End();

    // The ad SDK's stand-in: videos end watched unless the player answers for the next one here, as a
    // "rewarded" step of a script does.
    ImGui::SetNextWindowPos(ImVec2(window.x - kMargin, kMargin), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    // The panel is pinned by its top right corner and sizes itself to its content, so a longer
    // text makes it grow to the left, away from the window's edge.
    ImGui::Begin("Rewarded videos", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoCollapse);
    auto& outcomes = world.GetProcess().Statics<platform::ScriptedRewardedOutcomes>();
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // ImGui to copy the characters.
    ImGui::TextUnformatted(outcomes.queue.empty()
                               ? "next video: watched"
                               : (std::string("next video: ") +
                                  std::string(platform::RewardedOutcomeName(outcomes.queue.front())))
                                     .c_str());
    // Holds an answer only in the frame of the click, so one click queues one outcome.
    mAnswer.reset();
    if (ImGui::SmallButton("watch"))
        mAnswer = platform::RewardedOutcome::Watched;
    ImGui::SameLine();
    if (ImGui::SmallButton("skip"))
        mAnswer = platform::RewardedOutcome::Skipped;
    ImGui::End();
}

void HudPainter::Deliver(platform::World& world) {
    // The answer is queued before the taps, so a video started by a button tapped in the same
    // frame can already find it.
    if (mAnswer)
        world.GetProcess().Statics<platform::ScriptedRewardedOutcomes>().Push(*mAnswer);
    mAnswer.reset();
    for (const auto& pressed : mPressed) {
        // An earlier tap in this loop may have destroyed this object or taken away its tap area,
        // so both are checked right before the click and not when the press was noted.
        platform::GameObject* object = pressed.Get();
        if (!object || !platform::HasTapArea(*object))
            continue;
        for (const auto& component : object->Components()) {
            if (auto* clickable = dynamic_cast<platform::Clickable*>(component.get())) {
                // Only the first clickable component gets the tap. The loop must end here in any
                // case, since the click may change or destroy the very components it walks over.
                clickable->Click();
                break;
            }
        }
    }
    // A second Deliver without a Paint between them taps nothing.
    mPressed.clear();
}

}  // namespace frontend
