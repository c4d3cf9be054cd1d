#pragma once

#include "platform/navigation/navigation_backend.h"

namespace platform {

/// An open floor at one height with nothing in the way: every path is the straight segment from the
/// start to the destination, both dropped onto the floor. Any finite point can be reached.
class StraightLineBackend final : public NavigationBackend {
public:
    /// A floor at `floorHeight` (world y).
    explicit StraightLineBackend(float floorHeight = 0.0f) : mFloorHeight(floorHeight) {}

    /// World y of the floor.
    float FloorHeight() const { return mFloorHeight; }

    /// Two corners, [from, to] on the floor; Invalid when either point is not finite.
    void ComputePath(glm::vec3 from, glm::vec3 to, NavPath& path) const override;
    /// The point with its height replaced by the floor's; false when it is not finite.
    bool Project(glm::vec3 point, glm::vec3& onSurface) const override;

private:
    float mFloorHeight;
};

}  // namespace platform
