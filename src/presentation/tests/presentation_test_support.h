#pragma once

#include <string>

#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "presentation/presentation_types.h"

namespace presentation_testing {

/// The cameras of a game scene: the brain on "Main Camera" and "PlayerCamera" framing the player, who is
/// tagged "Player" and has a box to touch triggers with.
struct CameraScene {
    platform::CameraBrain* brain;
    platform::VirtualCamera* playerCamera;
    platform::GameObject* player;
    platform::BoxCollider* body;

    explicit CameraScene(platform::World& world) {
        RegisterPresentationTypes();
        brain = world.CreateObject("Main Camera")->AddComponent<platform::CameraBrain>();
        player = world.CreateObject("Player");
        player->SetTag("Player");
        body = player->AddComponent<platform::BoxCollider>();
        playerCamera = world.CreateObject("PlayerCamera")->AddComponent<platform::VirtualCamera>();
        playerCamera->follow = &player->GetTransform();
        playerCamera->body = platform::CameraBody::FramingFollower;
        playerCamera->cameraDistance = 16.0f;
    }

    /// The name of the camera live now, or "none".
    std::string Live() const {
        platform::VirtualCamera* live = brain->LiveCamera();
        return live ? live->GetGameObject().Name() : "none";
    }
};

}  // namespace presentation_testing
