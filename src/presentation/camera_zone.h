#pragma once

#include <vector>

#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Collider;
class Process;
}  // namespace platform

/// A trigger volume that changes the view while the player stands in it: its own copy of the live camera,
/// at its own angle and distance. Zones may overlap; the one entered last wins.
class CameraZone : public platform::Component {
public:
    /// Zones the player is in or has just left, in order of entry; shared by every zone of the process.
    /// A zone leaves it when destroyed, so a reloaded scene starts from its own zones only.
    static std::vector<platform::Ref<CameraZone>>& History(platform::Process& process);

    /// Pitch and yaw of the zone camera, degrees.
    float rotateX = 60.0f;
    float rotateY = 0.0f;
    /// Distance of the zone camera's framing.
    float distance = 15.0f;
    /// Seconds (game time) after leaving before the zone camera is dropped.
    float waitDuration = 1.0f;
    /// Used when entering and leaving.
    platform::CameraBlend blendDefinition;
    /// Raised as the blend in starts and ends, and as the way out starts and ends.
    platform::Signal<> OnEnterStart;
    platform::Signal<> OnEnterEnd;
    platform::Signal<> OnExitStart;
    platform::Signal<> OnExitEnd;
    /// This zone's camera while it has one.
    platform::Ref<platform::VirtualCamera> vcamNew;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDestroy() override;

protected:
    /// Whether `other` is the player's body (tagged "Player").
    static bool IsPlayer(platform::Collider& other);

private:
    platform::Routine EnterCR();
    platform::Routine ExitCR();
    void DropCamera();
};
