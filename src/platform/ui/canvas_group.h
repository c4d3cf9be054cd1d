#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

/// Fades and locks a whole piece of UI: its alpha multiplies everything below it, and buttons below a
/// group that is not interactable refuse clicks.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Groups above this one no longer count for the subtree.
    bool ignoreParentGroups = false;

    float Alpha() const { return Clamp01(mAlpha); }
    /// Kept within [0, 1]; NaN counts as 0.
    void SetAlpha(float alpha) { mAlpha = Clamp01(alpha); }

private:
    friend void RegisterUiTypes();

    float mAlpha = 1.0f;
};

}  // namespace platform
