#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/forklift_controls.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {
class Joystick;
class ParticleEffect;
class Rigidbody;
}  // namespace platform

class OilShop;
class PlayerOil;

/// The drivable forklift of the oil shop. The player walks into it to take the seat; the joystick then
/// drives it (forward or reverse gear) until the exit button lands the player beside it. Its level (0 to 2)
/// sets how many pallets the forks carry, which body it shows and how it handles.
class Forklift : public platform::Component, public ForkliftControls {
public:
    enum class States : int32_t { Parked = 0, Moving = 1 };

    static constexpr const char* kLevelKey = "Forklift_level";
    static constexpr const char* kEnteredKey = "is_forklift_entered";
    static constexpr const char* kExitButtonName = "ExitButton";
    static constexpr int32_t kMaxLevel = 2;
    /// Height the player is put down at, whatever the exit point's.
    static constexpr float kLandHeight = 0.13f;
    /// Below this squared length the stick counts as released.
    static constexpr float kIdleStick = 9.9999994e-11f;

    /// The player; the driver while driving, none when parked.
    platform::Ref<PlayerOil> player;
    /// Where the player is put down on leaving (its x and z).
    platform::Ref<platform::Transform> exitPosition;
    platform::Ref<platform::Rigidbody> rBody;
    States state = States::Parked;
    /// Signed speed along the forklift's forward axis, negative in reverse.
    float currentSpeed = 0.0f;
    /// The smoothed stick angle, degrees.
    float angle = 0.0f;
    /// The gear: true forward, false reverse.
    bool forward = true;
    /// The target speed of the current physics step.
    float speed = 0.0f;
    platform::Ref<platform::GameObject> exitButton;
    /// The seated driver shown while driving.
    platform::Ref<platform::GameObject> drivingPlayer;
    /// Whose boundaries are on while driving; the nearest OilShop above.
    platform::Ref<OilShop> shop;
    /// Shown until the forklift is entered for the first time.
    platform::Ref<platform::ParticleEffect> forkliftAura;
    /// Per level: top forward speed, acceleration, steering gain.
    std::vector<float> maxSpeeds;
    float maxBackSpeed = 5.0f;
    std::vector<float> accelerations;
    /// Rate of slowing down with the stick released.
    float deceleration = 8.0f;
    std::vector<float> angularAccelerations;
    /// One body model per level; only the current level's is shown.
    std::vector<platform::Ref<platform::GameObject>> upgradeBodies;
    std::string carStartSound;
    std::string carStopSound;

    /// "Forklift_level", clamped to [0, 2] (one warning naming the key when it is not).
    int32_t level();
    void SetStoredLevel(int32_t value);
    /// "is_forklift_entered".
    bool IsForkliftEntered() const;
    void SetForkliftEntered(bool entered) const;

    /// Stores the level (clamped to [0, 2]), gives the forks level + 1 places, logs "forklift Level N" and
    /// shows that level's body only.
    virtual void SetLevel(int value);
    void OnGearChangeButtonClicked() override;
    /// The player climbs out, next to the exit point; does nothing unless the forklift is being driven.
    void Land() override;

    /// The player climbs in.
    void Enter(PlayerOil& driver);
    /// The handling lists, body, player, shop, exit button and stored level.
    void OnFirstEnable() override;
    void OnPhysicsStep() override;
    /// A collision with the player's body enters the forklift.
    void OnCollisionEnter(platform::Collider& other) override;

private:
    /// `value` within [0, kMaxLevel]; warns once naming `what` when it was not.
    int32_t ClampLevel(int32_t value, const char* what);
    void Drive(float dt);
    void ShowExitButton(bool shown);
    void SetBoundaries(bool on);
    void PlaySound(const std::string& clip);

    platform::Ref<platform::Joystick> mJoystick;
    bool mReportedLevel = false;
    bool mReportedNoShop = false;
};
