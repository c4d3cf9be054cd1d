#pragma once

#include <string>
#include <vector>

#include "frame/camera_focus_service.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class GameObject;
}

/// Shows the player what has just been unlocked: flies the camera to each queued area in turn, holds, and
/// flies back. It is the process's camera focus service from its creation (so the player, enabled later,
/// hears its flights) until it is destroyed.
class CameraFocusManager : public platform::Component, public CameraFocusService {
public:
    /// Areas waiting to be shown; the first is the one shown now. Handles: an area destroyed while it
    /// waits is skipped.
    std::vector<platform::Ref<platform::GameObject>> history;
    /// Pitch and yaw of the focus camera, degrees.
    float rotateX = 60.0f;
    float rotateY = -115.0f;
    /// Distance of the focus camera's framing.
    float distance = 15.0f;
    /// Hold at each area, seconds of game time; 0 flies back right after arriving.
    float waitDuration = 1.0f;
    /// Used for the flights to and from the areas.
    platform::CameraBlend blendDefinition;
    /// The focus camera of the area shown now.
    platform::Ref<platform::VirtualCamera> vcamNew;

    /// Queues `area`, or the object of the first stored component at or below it.
    void AddUnlockedArea(platform::GameObject& area) override;
    using CameraFocusService::AddUnlockedArea;
    float WaitDuration() const override { return waitDuration; }
    void SetWaitDuration(float seconds) override { waitDuration = seconds; }

    void OnCreate() override;
    void OnDestroy() override;

    /// The flight, the hold and the way back of the area shown now.
    platform::Routine TransitionCR();

private:
    void StartTransition();
    void DropFocusCamera();
};
