/*
 * Provides the life cycle of a temporary camera: copy the live one, set its framing and angle, and
 * later give up its priority and destroy it after a delay.
 */
#include "presentation/detail/camera_copy.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace presentation::detail {

platform::VirtualCamera* CopyLiveCamera(platform::World& world, platform::CameraBrain*& brain) {
    brain = world.FindObjectOfType<platform::CameraBrain>();
    platform::VirtualCamera* live = brain ? brain->LiveCamera() : nullptr;
    if (!live)
        return nullptr;
    return world.Instantiate(*live);
}

void Frame(platform::VirtualCamera& camera, float distance, float rotateX, float rotateY) {
    // Other body kinds keep the distance they were copied with; the angle is set for all.
    if (camera.body == platform::CameraBody::FramingFollower)
        camera.cameraDistance = distance;
    camera.GetTransform().SetLocalEulerAngles(glm::vec3(rotateX, rotateY, 0.0f));
}

void Retire(platform::VirtualCamera* camera, float blendSeconds) {
    if (!camera)
        return;
    camera->SetPriority(0);
    platform::World* world = camera->GetWorld();
    // Twice the blend leaves a margin: a 1.5 s blend destroys the object after 3 s. Negative
    // durations count as zero.
    if (world)
        world->Destroy(&camera->GetGameObject(), 2.0 * std::max(0.0f, blendSeconds));
}

}  // namespace presentation::detail
