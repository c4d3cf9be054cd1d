#pragma once

namespace platform {
class Transform;
}

/// What the player needs of the guidance arrow that floats over it: point it at a place. Implemented by the
/// arrow component; the player looks it up on its `arrow` object at each call, so the arrow may come and go.
class GuideArrow {
public:
    virtual ~GuideArrow() = default;
    /// Points the arrow at `target` (an observer for the call: the arrow keeps its own handle).
    virtual void SetTarget(platform::Transform* target) = 0;
    /// Stops pointing anywhere.
    virtual void ClearTarget() = 0;
    /// Whether the arrow points somewhere now.
    virtual bool TargetSet() const = 0;
};
