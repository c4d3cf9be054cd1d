#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class SplinePath;
class Transform;
}  // namespace platform

class CustomerCar;
class GasStation;
class MoneyStackerGeneric;
class PumpTrigger;

/// A fuel pump of the gas station. Its gun rests on the pump until somebody holding a waiting car picks it
/// up and plugs it into the car; the pump then fills the car from the station's stock, puts the gun back
/// and pays onto its money stack. The gun is resting (free), held (neither free nor plugged, its parent a
/// hand) or plugged.
///
/// The pump keeps the cars inside its trigger volume in entry order; its waiting car is the first of them
/// that is not full, and a car entering never takes the place of the one being served.
class Pump : public platform::Component {
public:
    /// Money paid for one filled car.
    static constexpr int32_t kPricePerCar = 125;
    /// The player further than this from the pump loses the gun they hold.
    static constexpr float kMostGunDistance = 4.0f;
    /// Seconds between the checks of the gun's distance.
    static constexpr double kGunCheckInterval = 1.0;
    /// Seconds of each of the gun's moves onto a plug or its rest.
    static constexpr double kGunMoveSeconds = 0.5;
    /// A car closer to full than this counts as full: the float stock may fall short by a rounding step.
    static constexpr float kFullTolerance = 1e-4f;

    /// The car standing at this pump.
    platform::Ref<CustomerCar> waitingCar;
    /// The pump's money stack.
    platform::Ref<MoneyStackerGeneric> moneyStacker;
    /// Fuel drawn from the station for one car from empty to full.
    float AmountToFillACar = 20.0f;
    /// Seconds of pumping for one car from empty to full; 0 or less fills at once.
    float PumpTimeInSeconds = 10.0f;
    /// The fuel gun.
    platform::Ref<platform::GameObject> PumpGun;
    /// Where the gun sits while plugged into a car.
    platform::Ref<platform::Transform> PumpGunCarPlug;
    /// The gun's rest on the pump.
    platform::Ref<platform::Transform> PumpGunFueltankPlug;
    /// The no-oil indicator, inactive normally.
    platform::Ref<platform::Transform> OilIndicator;
    /// Bool "IsWorking" while fuel flows.
    platform::Ref<platform::Animator> PumpAnimator;
    /// The pick-up point (workers walk to it).
    platform::Ref<PumpTrigger> EmployeePickPoint;
    /// The plug-in point (workers walk to it).
    platform::Ref<PumpTrigger> EmployeePlugPoint;
    /// Path of the cars driving to this pump.
    platform::Ref<platform::SplinePath> enterPath;
    /// Path of the cars leaving this pump.
    platform::Ref<platform::SplinePath> exitPath;
    /// Cars that chose this pump and have not left it yet (kept by the cars).
    std::vector<platform::Ref<CustomerCar>> RegisteredCars;
    /// The running indicator animation.
    platform::RoutineHandle noOilRoutine;
    /// The station this pump belongs to, found at start.
    platform::Ref<GasStation> RegisteredStation;
    /// The gun rests on the pump.
    bool IsPumpGunFree = true;
    /// The gun is plugged into a car.
    bool IsPumpGunPlugged = false;

    /// A car waits, the gun rests and the station has fuel: a worker is needed here.
    bool IsAvailable() const;
    bool HasWaitingCar() const;
    bool IsRegistered() const;
    /// The gun is held by somebody: neither resting nor plugged.
    bool IsPumpGunHeld() const { return !IsPumpGunFree && !IsPumpGunPlugged; }
    /// The station's stock can serve: it has a station with fuel.
    bool StationHasOil() const;

    /// Hands the gun to `hand` when the pump is registered, the gun rests, a car waits and the station has
    /// fuel; false (and nothing changes) otherwise. `haptic`: a light tap (the player; workers pass false).
    bool PickPumpgun(platform::Transform& hand, bool haptic);
    /// Plugs the held gun into the waiting car and starts pumping once it sits there; false (and nothing
    /// changes) unless the pump is registered, the gun is held and a car waits.
    bool PlugPumpgun(bool haptic);
    /// The gun goes back to its rest; it counts as free once it lies there.
    void DropPumpGun();
    /// Fills the waiting car, pausing while the station is dry, then pays and puts the gun back.
    platform::Routine PumpIt();
    /// Spins the no-oil indicator; nothing when it shows already.
    void StartNoOilAnimation();
    /// Hides the indicator; nothing when it is hidden.
    void StopNoOilAnimation();

    /// Finds the station, registers with it and then takes the gun back from a player who walked off.
    platform::Routine Registration();

    /// Starts the registration.
    void OnFirstEnable() override;
    /// A car that is not full joins the queue inside the volume.
    void OnTriggerEnter(platform::Collider& other) override;
    /// A car leaving the volume leaves the queue.
    void OnTriggerExit(platform::Collider& other) override;
    /// Drops the station's entry.
    void OnDestroy() override;

    /// The cars inside the trigger volume, in entry order.
    const std::vector<platform::Ref<CustomerCar>>& CarsInside() const { return mCarsInside; }

private:
    platform::Routine NoOilSpin();
    void RefreshWaitingCar();
    void SetWorking(bool working);
    void Info(std::string_view what) const;
    float FrameSeconds() const;

    std::vector<platform::Ref<CustomerCar>> mCarsInside;
    /// The gun is on its way back to the rest: nobody may plug it meanwhile.
    bool mGunReturning = false;
    bool mWarnedNoGun = false;
};
