#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace platform {

/// The rectangle of a UI element, as authored: anchors, pivot, anchored position and size. Plain data
/// beside the object's Transform; nothing recomputes it, so walls and floors keep their placement.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchors; z is depth.
    glm::vec3 anchoredPosition3D{0.0f};
    /// Size beyond the anchors' span; with joined anchors, the rectangle's size.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 AnchoredPosition() const { return {anchoredPosition3D.x, anchoredPosition3D.y}; }
    /// Sets x and y, keeping depth.
    void SetAnchoredPosition(glm::vec2 position) {
        anchoredPosition3D.x = position.x;
        anchoredPosition3D.y = position.y;
    }
    float Width() const { return sizeDelta.x; }
    float Height() const { return sizeDelta.y; }
    void SetSize(glm::vec2 size) { sizeDelta = size; }
};

}  // namespace platform
