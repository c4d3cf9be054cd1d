/*
 * Turns a camera pose into view and projection matrices and maps world points to pixels with them.
 * MainCameraPose takes the pose from the scene, MakeViewCamera builds the matrices from it, and
 * ToPixel applies them. The pose's rotation has to be a unit quaternion, since the view is built
 * as the inverse of a plain turn and move.
 */
#include "frontend/desktop/view_camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/cameras/camera_brain.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace frontend {

namespace {

// Pitched down 45 degrees from here, the view centres on the world origin, about 19.8 units away.
constexpr glm::vec3 kFallbackPosition{0.0f, 14.0f, -14.0f};
constexpr float kFallbackPitchDegrees = 45.0f;

}  // namespace

std::optional<glm::vec2> ViewCamera::ToPixel(glm::vec3 worldPoint) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(worldPoint, 1.0f);
    // Clip w is the depth in front of the camera. Cutting at 0.15, before the divide, keeps w
    // above zero there; the negated test refuses NaN as well.
    if (!(clip.w > kNearPlane * 0.5f))
        return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // A point beside the picture still gets a pixel, outside its bounds. ndc y grows upward, so y
    // = 1 maps to row 0 and y = -1 to height.
    return glm::vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
                     (0.5f - ndc.y * 0.5f) * static_cast<float>(height));
}

platform::CameraPose MainCameraPose(const platform::World& world) {
    if (const auto* brain = world.FindObjectOfType<platform::CameraBrain>()) {
        const platform::Transform& transform = brain->GetGameObject().GetTransform();
        return {transform.Position(), transform.Rotation()};
    }
    return {kFallbackPosition,
            glm::angleAxis(glm::radians(kFallbackPitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f))};
}

ViewCamera MakeViewCamera(const platform::CameraPose& pose, int width, int height) {
    ViewCamera camera;
    camera.width = std::max(width, 1);
    camera.height = std::max(height, 1);
    const glm::vec3 right = pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Rows: right, up and backward, so the camera looks down clip space's -z.
    glm::mat4 view(1.0f);
    for (int column = 0; column < 3; ++column) {
        view[column][0] = right[column];
        view[column][1] = up[column];
        view[column][2] = -forward[column];
    }
    // For position (0, 10, -10) pitched 45 degrees, the last dot product is about -14.1: the world
    // origin gets view z -14.1, in front of the camera.
    view[3] = glm::vec4(-glm::dot(right, pose.position), -glm::dot(up, pose.position),
                        glm::dot(forward, pose.position), 1.0f);
    camera.view = view;
    camera.projection = glm::perspective(glm::radians(kFieldOfViewDegrees),
                                         static_cast<float>(camera.width) / static_cast<float>(camera.height),
                                         kNearPlane, kFarPlane);
    return camera;
}

}  // namespace frontend
