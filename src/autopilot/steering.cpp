#include "autopilot/steering.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

glm::vec2 StickToward(glm::vec3 from, glm::vec3 to, float cameraYaw) {
    const glm::vec2 ground(to.x - from.x, to.z - from.z);
    if (glm::length(ground) <= 1e-6f)
        return glm::vec2(0.0f);
    // A character's facing is yaw 90 - heading + the camera's yaw, with heading the stick's angle from
    // "right"; the yaw that faces the ground direction is atan2(x, z).
    const float yaw = glm::degrees(std::atan2(ground.x, ground.y));
    const float heading = glm::radians(90.0f - yaw + cameraYaw);
    return glm::vec2(std::cos(heading), std::sin(heading));
}

void PathFollower::Follow(std::vector<glm::vec3> corners) {
    mCorners = std::move(corners);
    // The first corner is where the walk starts.
    mNext = mCorners.size() > 1 ? 1 : mCorners.size();
}

glm::vec2 PathFollower::Steer(glm::vec3 position, float cameraYaw, float cornerRadius, float arriveRadius) {
    while (mNext < mCorners.size()) {
        const bool last = mNext + 1 == mCorners.size();
        if (GroundDistance(position, mCorners[mNext]) > (last ? arriveRadius : cornerRadius))
            return StickToward(position, mCorners[mNext], cameraYaw);
        ++mNext;
    }
    return glm::vec2(0.0f);
}

glm::vec3 PathFollower::Before() const {
    if (mCorners.empty())
        return glm::vec3(0.0f);
    return mCorners.size() > 1 ? mCorners[mCorners.size() - 2] : mCorners.back();
}

bool InsideFootprint(const std::array<glm::vec2, 4>& corners, glm::vec3 point) {
    const glm::vec2 at(point.x, point.z);
    bool anyLeft = false;
    bool anyRight = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 edge = corners[(i + 1) % corners.size()] - corners[i];
        const glm::vec2 toPoint = at - corners[i];
        const float cross = edge.x * toPoint.y - edge.y * toPoint.x;
        anyLeft = anyLeft || cross > 0.0f;
        anyRight = anyRight || cross < 0.0f;
    }
    // Inside a convex outline the point is on one side of every edge, whichever way round it runs.
    return !(anyLeft && anyRight);
}
