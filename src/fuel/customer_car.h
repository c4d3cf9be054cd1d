#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class Image;
class SkinnedMeshRenderer;
class SplinePath;
}  // namespace platform

class GasStation;
class Pump;

/// Where a customer car is in its visit.
enum class CarStates : int32_t {
    Entering = 0,
    Washing = 1,
    DrivingToTank = 2,
    Fueling = 3,
    DrivingToExit = 4
};

/// A customer car: drives the station's entry path, is washed when there is a car wash, drives to the
/// least busy pump, is filled there and leaves along the pump's exit path. It waits while another car or
/// the player stands within its look-ahead, unless it is full.
class CustomerCar : public platform::Component {
public:
    /// Length of the look-ahead ray.
    static constexpr float kLookAhead = 3.5f;
    /// Height above the car's position the ray starts at.
    static constexpr float kRayHeight = 0.2f;
    /// Seconds at the car wash.
    static constexpr double kWashSeconds = 3.0;

    /// Fill state: 0 empty, 1 full.
    float fuelRatio = 0.0f;
    /// Bool "Fueling" while fuel flows in.
    platform::Ref<platform::Animator> carAnimator;
    /// Driving speed, units per second.
    float speed = 2.0f;
    /// Distance travelled along the current path.
    float distance = 0.0f;
    /// The path being followed.
    platform::Ref<platform::SplinePath> path;
    /// The pump chosen.
    platform::Ref<Pump> selectedPump;
    platform::Ref<GasStation> station;
    CarStates state = CarStates::Entering;
    /// The body whose material colour is set at start.
    platform::Ref<platform::SkinnedMeshRenderer> smr;
    /// Body colours to choose from.
    std::vector<platform::Colour> allColors;
    /// The fuel gauge over the car.
    platform::Ref<platform::Image> fillImage;

    /// Starts the visit on `pathEntry` for `gasStation`.
    void Setup(platform::SplinePath* pathEntry, GasStation* gasStation);
    /// The visit: drives every frame and moves through the states.
    platform::Routine CarLife();
    void StartFillingAnimation();
    void StopFillingAnimation();
    /// The current path is driven to its end (a path without length counts as ended).
    bool AtPathEnd() const;
    /// Another car or the player stands within the look-ahead.
    bool IsBlocked();

    /// Takes a colour and shows the gauge at 0.3.
    void OnFirstEnable() override;
    /// Leaves the chosen pump's list.
    void OnDestroy() override;

private:
    void Drive(float deltaTime);
    void ChoosePump();
    void LeavePump();
    void Place();

    platform::RoutineHandle mLife;
    /// Reused by every look-ahead, so driving allocates nothing.
    std::vector<platform::RaycastHit> mHits;
};
