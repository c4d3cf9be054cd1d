#pragma once

#include <glm/vec2.hpp>

#include "platform/core/math.h"
#include "platform/scene/tweens/tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI properties, through the world's tween manager. Each belongs to the component it animates
// (it dies with it, and KillTweens on the component stops it) and returns none when the component is in
// no world. Durations are seconds; the start value is read when the tween starts.

/// An image's fill amount; every step stays within [0, 1].
Tween TweenFill(Image& image, float to, double duration);
/// A graphic's whole colour, alpha included.
Tween TweenColour(Graphic& graphic, Colour to, double duration);
/// A graphic's alpha only; red, green and blue stay free.
Tween TweenAlpha(Graphic& graphic, float to, double duration);
/// A canvas group's alpha; every step stays within [0, 1].
Tween TweenAlpha(CanvasGroup& group, float to, double duration);
/// The anchored position's y only; x and depth stay free.
Tween TweenAnchoredY(RectTransform& rect, float to, double duration);
/// The anchored position's x and y, keeping depth.
Tween TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, double duration);
/// The rectangle's size.
Tween TweenSize(RectTransform& rect, glm::vec2 to, double duration);

}  // namespace platform
