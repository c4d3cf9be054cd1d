#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace platform {

/// A path through authored points, measured along its length: cars and queues advance a distance in
/// metres and ask where that is. Points are local to the path's object, so moving the object moves the
/// path; lookups answer in world space. With `smooth` the points are joined by a Catmull-Rom curve that
/// passes through each of them, sampled into short straight pieces; otherwise by straight segments.
/// Distances before the start give the start; distances past the end give the end point and the end
/// heading.
class SplinePath final : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// The points the path runs through, in order, in the object's local space.
    std::vector<glm::vec3> controlPoints;
    /// Curve through the points instead of straight segments between them.
    bool smooth = false;
    /// Straight pieces per span between two points when smooth (1 to 256).
    int samplesPerSegment = 8;

    /// World length in metres; 0 with fewer than two distinct points.
    float Length() const;
    /// World point `distance` metres from the start along the path, clamped to [0, Length()].
    glm::vec3 PointAtDistance(float distance) const;
    /// World rotation at `distance`: forward along the path, up as near world up as it can be; clamped
    /// like the point. A path without length gives the object's rotation.
    glm::quat RotationAtDistance(float distance) const;

private:
    /// Brings the sampled table up to date with the points, the settings and the object's placement.
    void Refresh() const;
    /// The table piece holding `distance` (clamped) and the distance along that piece.
    size_t PieceAt(float distance, float& along) const;
    /// The local polyline: the finite, distinct control points, curve-sampled when smooth.
    void Sample(std::vector<glm::vec3>& out) const;

    // The table: world points and the length from the start to each; rebuilt whenever what it was built
    // from differs, so edits to the fields or moving the object need no call.
    mutable std::vector<glm::vec3> mPoints;
    mutable std::vector<float> mCumulative;
    mutable std::vector<glm::vec3> mBuiltFrom;
    mutable glm::mat4 mBuiltMatrix{0.0f};
    mutable bool mBuiltSmooth = false;
    mutable int mBuiltSamples = 0;
    mutable bool mBuilt = false;
    mutable bool mWarned = false;
};

}  // namespace platform
