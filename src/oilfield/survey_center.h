#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class Collider;
class Image;
class Transform;
class VirtualCamera;
}  // namespace platform

class OilShop;
class PetrolHolesArea;

/// Refills the field: after a rewarded video its radar sweeps once around the field, and new holes come up
/// under the sweep until the field holds `maxPetrolHole` again.
class ProspectionCenter : public platform::Component {
public:
    static constexpr const char* kRewardedPlacement = "prospection";
    /// Alpha of the video icon while no video is ready, and the alpha above which the zone reacts.
    static constexpr float kIconWaitingAlpha = 0.5f;
    static constexpr float kIconReadyAbove = 0.9f;
    /// One turn of the radar, seconds.
    static constexpr double kSweepSeconds = 10.0;

    platform::Ref<OilShop> oilShopOwner;
    /// The prospection view, active during a sweep.
    platform::Ref<platform::VirtualCamera> vcam;
    /// Holes the field holds after a prospection.
    int32_t maxPetrolHole = 0;
    float minDistanceFromCenter = 2.0f;
    float maxDistanceFromCenter = 20.0f;
    /// Moved to the field's centre at start.
    platform::Ref<platform::Transform> prospectionPoint;
    /// Trigger "DoAction" at the start and the end of a prospection.
    platform::Ref<platform::Animator> animator;
    /// The hold-to-activate ring.
    platform::Ref<platform::Image> progressImage;
    /// The video icon.
    platform::Ref<platform::Image> adImage;
    /// The radar sweep (its fill from 0 to 1 is one turn); its parent holds the radar display.
    platform::Ref<platform::Image> radarImage;
    platform::RoutineHandle interactRoutine;
    /// A prospection is running.
    bool isActivated = false;

    /// Asks for a rewarded video; a watched one starts the sweep (one sweep at a time).
    void Prospect();
    /// Shares of a turn still waiting to become holes in the running sweep.
    const std::vector<float>& PendingPlacements() const { return mPlacements; }

    void OnFirstEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    /// A sweep cut short must not leave the player's joystick closed.
    void OnDisable() override;

private:
    PetrolHolesArea* Area() const;
    void StartVideoWatch();
    void OnSweepFill(float fill);
    void ReopenJoystick();
    platform::Routine VideoWatchCR();
    platform::Routine SweepCR();

    platform::RoutineHandle mVideoWatch;
    platform::RoutineHandle mSweep;
    bool mAwaitingVideo = false;
    uint32_t mVideoRequest = 0;
    bool mJoystickClosed = false;
    std::vector<float> mPlacements;
};
