#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/cameras/virtual_camera.h"

namespace platform {
class World;
}

namespace frontend {

/// Vertical field of view of the window's picture, in degrees: the cameras carry none of their own.
inline constexpr float kFieldOfViewDegrees = 60.0f;
inline constexpr float kNearPlane = 0.3f;
inline constexpr float kFarPlane = 1000.0f;

/// What the window shows the world through, for one picture of `width` × `height` pixels.
struct ViewCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    int width = 1;
    int height = 1;

    glm::mat4 ViewProjection() const { return projection * view; }
    /// The pixel (origin top-left, y down) a world point lands on; none behind the camera.
    std::optional<glm::vec2> ToPixel(glm::vec3 worldPoint) const;
};

/// The main camera's pose: the object carrying the camera brain, as the brain last drove it (blends
/// included). Without a brain, a view from above and behind the origin.
platform::CameraPose MainCameraPose(const platform::World& world);

/// The camera at `pose`. The world is left-handed (x right, y up, z forward), the picture's clip space
/// right-handed, so the view mirrors z.
ViewCamera MakeViewCamera(const platform::CameraPose& pose, int width, int height);

}  // namespace frontend
