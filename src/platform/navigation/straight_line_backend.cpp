/*
 * Models the floor as a plane by replacing y and keeping x and z, so a query fails only on a
 * coordinate that is not finite. ComputePath gets both corners from Project, so path ends and
 * projected points agree.
 */
#include "platform/navigation/straight_line_backend.h"

#include <cmath>

namespace platform {

namespace {

bool IsFinite(glm::vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace

void StraightLineBackend::ComputePath(glm::vec3 from, glm::vec3 to, NavPath& path) const {
    glm::vec3 start;
    glm::vec3 end;
    if (!Project(from, start) || !Project(to, end)) {
        path.status = NavPathStatus::Invalid;
        path.corners.clear();
        return;
    }
    // Equal start and end still give two corners.
    path.status = NavPathStatus::Complete;
    path.corners.clear();
    path.corners.push_back(start);
    path.corners.push_back(end);
}

bool StraightLineBackend::Project(glm::vec3 point, glm::vec3& onSurface) const {
    if (!IsFinite(point))
        return false;
    onSurface = {point.x, mFloorHeight, point.z};
    return true;
}

}  // namespace platform
