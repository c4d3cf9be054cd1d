#pragma once

#include "frame/storable_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/handle.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

/// The last facility of the chain: as soon as it exists its plane takes off, and the game starts over from
/// nothing (see GameRestart).
class Hangar : public StorableBehaviour {
public:
    /// Seconds from the door opening to the plane's start.
    static constexpr float kDoorSeconds = 1.5f;
    /// Seconds the plane flies to `flightPos`.
    static constexpr float kFlightSeconds = 10.0f;
    /// Seconds of flight watched before the store is erased.
    static constexpr float kWatchSeconds = 6.0f;
    /// Seconds from the erase to the reload.
    static constexpr float kReloadDelay = 2.0f;

    /// The camera live at the take-off; it follows the plane.
    platform::Ref<platform::VirtualCamera> vcam;
    platform::Ref<platform::GameObject> plane;
    /// Opens the door ("OpenDoor").
    platform::Ref<platform::Animator> animator;
    /// Where the plane flies to (position and rotation).
    platform::Ref<platform::Transform> flightPos;

    /// Does nothing: the hangar has no levels.
    virtual void Upgrade() {}
    /// Does nothing: the hangar has no levels.
    virtual void LoadUpgrades() {}

    /// Starts the take-off.
    void OnFirstEnable() override;

private:
    platform::Routine TakeOffCR();
};
