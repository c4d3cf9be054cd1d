#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// The distance between `a` and `b` on the ground, heights left out.
float GroundDistance(glm::vec3 a, glm::vec3 b);

/// The joystick direction (length 1) that walks a character from `from` toward `to` on the ground, when
/// the stick steers relative to a camera of yaw `cameraYaw` degrees (stick up walks where the camera looks);
/// zero when the two points are the same on the ground.
glm::vec2 StickToward(glm::vec3 from, glm::vec3 to, float cameraYaw);

/// Whether `point` lies on the ground inside the convex quadrilateral `corners` (in order round it).
bool InsideFootprint(const std::array<glm::vec2, 4>& corners, glm::vec3 point);

/// Walks the corners of a path one after the other.
class PathFollower {
public:
    /// Starts over on `corners` (the first is where the walk starts).
    void Follow(std::vector<glm::vec3> corners);
    /// The stick for a character at `position`: toward the first corner not yet reached, zero once the last
    /// is within `arriveRadius`.
    glm::vec2 Steer(glm::vec3 position, float cameraYaw, float cornerRadius, float arriveRadius);
    /// True once the last corner was reached, or when there is no path.
    bool Arrived() const { return mNext >= mCorners.size(); }
    /// The corner it steers toward now; none once arrived.
    const glm::vec3* Target() const { return mNext < mCorners.size() ? &mCorners[mNext] : nullptr; }
    /// The corner before the last: where the way came from at its end; the last one for a way of one corner.
    glm::vec3 Before() const;

private:
    std::vector<glm::vec3> mCorners;
    size_t mNext = 0;
};
