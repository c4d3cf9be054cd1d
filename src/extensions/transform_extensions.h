#pragma once

#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/media/bounds.h"
#include "platform/scene/curve.h"
#include "platform/scene/transform.h"

/// Transform helpers of the engine layer.
class TransformExtensions {
public:
    /// The entry whose transform is nearest to `position` (straight-line); the earlier one on a tie; null
    /// for an empty list. Null entries are skipped.
    template <class T>
    static T* GetClosestObject(const std::vector<T*>& allObject, glm::vec3 position) {
        T* closest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (T* candidate : allObject) {
            if (!candidate)
                continue;
            const float distance = glm::distance(candidate->GetTransform().Position(), position);
            if (distance < best) {
                best = distance;
                closest = candidate;
            }
        }
        return closest;
    }

    /// The box of `t` and its meshes in `t`'s local space. Each mesh box contributes only its minimum and
    /// maximum corners (carried to world space and back), and the box always holds the local origin; the
    /// stack layouts are tuned to this measure.
    static platform::Bounds GetLocalBoundsForObject(const platform::Transform& t);
    /// Destroys every child's object (at the end of the frame) and detaches them all at once, so the child
    /// count reads 0 immediately.
    static void DestroyAllChildren(platform::Transform& transform);
    /// The same as DestroyAllChildren.
    static void DestroyAllChildrenImmediate(platform::Transform& transform);
    /// Sets the local scale uniformly to the curve's value at `f`.
    static void ScaleWithCurve(platform::Transform& t, float f, const platform::Curve& curve);
};
