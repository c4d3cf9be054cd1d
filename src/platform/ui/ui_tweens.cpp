/*
 * Builds the tweens for UI properties. Each function gives TweenValue the owning component, a
 * getter, a setter, the end value and the duration, so they differ only in which part of the
 * widget the two lambdas touch.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/scene/tweens/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// The manager calls getters and setters only while the target lives, so the raw captures are safe.

Tween TweenFill(Image& image, float to, double duration) {
    // Writing through SetFillAmount keeps an overshooting ease in range at every step.
    return TweenValue<float>(
        image, [&image] { return image.FillAmount(); }, [&image](float value) { image.SetFillAmount(value); },
        to, duration);
}

// Each step writes all four channels, so other changes to this colour are overwritten while it
// runs.
Tween TweenColour(Graphic& graphic, Colour to, double duration) {
    return TweenValue<Colour>(
        graphic, [&graphic] { return graphic.colour; }, [&graphic](Colour value) { graphic.colour = value; },
        to, duration);
}

// Only alpha is read and written, so a red value set mid-tween survives.
Tween TweenAlpha(Graphic& graphic, float to, double duration) {
    return TweenValue<float>(
        graphic, [&graphic] { return graphic.Alpha(); }, [&graphic](float value) { graphic.SetAlpha(value); },
        to, duration);
}

Tween TweenAlpha(CanvasGroup& group, float to, double duration) {
    return TweenValue<float>(
        group, [&group] { return group.Alpha(); }, [&group](float value) { group.SetAlpha(value); }, to,
        duration);
}

Tween TweenAnchoredY(RectTransform& rect, float to, double duration) {
    return TweenValue<float>(
        rect, [&rect] { return rect.anchoredPosition3D.y; },
        [&rect](float value) { rect.anchoredPosition3D.y = value; }, to, duration);
}

// Goes through the two-component accessors, which leave the depth in anchoredPosition3D alone.
Tween TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, double duration) {
    return TweenValue<glm::vec2>(
        rect, [&rect] { return rect.AnchoredPosition(); },
        [&rect](glm::vec2 value) { rect.SetAnchoredPosition(value); }, to, duration);
}

Tween TweenSize(RectTransform& rect, glm::vec2 to, double duration) {
    return TweenValue<glm::vec2>(
        rect, [&rect] { return rect.sizeDelta; }, [&rect](glm::vec2 value) { rect.sizeDelta = value; }, to,
        duration);
}

}  // namespace platform
