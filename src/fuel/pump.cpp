/*
 * Serves customer cars at one pump, from waiting to paid. Cars entering the trigger are collected
 * in mCarsInside, and RefreshWaitingCar promotes one to waitingCar. PickPumpgun puts the gun into
 * a hand, PlugPumpgun moves it to the car, and its arrival starts PumpIt, which draws fuel from
 * the station, pays and sends the gun back. IsPumpGunFree and IsPumpGunPlugged carry the gun's
 * state: free at rest, neither while held, plugged while serving. Registration must find a station
 * first; until then picking and plugging are refused.
 */
#include "fuel/pump.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "frame/lazy.h"
#include "fuel/customer_car.h"
#include "fuel/gas_station.h"
#include "money/money_stacker_generic.h"
#include "platform/animation/animator.h"
#include "platform/media/haptics.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "player/player.h"
#include "player/player_oil.h"
#include "products/trigger_bodies.h"

using namespace platform;

namespace {

// Null for any contact whose body carries no CustomerCar, which lets both trigger callbacks ignore
// everything else.
CustomerCar* CarOf(Collider& contact) {
    return products::detail::BodyOf(contact).GetComponent<CustomerCar>();
}

}  // namespace

bool Pump::HasWaitingCar() const {
    return static_cast<bool>(waitingCar);
}

bool Pump::IsRegistered() const {
    return static_cast<bool>(RegisteredStation);
}

bool Pump::StationHasOil() const {
    GasStation* station = RegisteredStation.Get();
    return station && station->HasOil();
}

bool Pump::IsAvailable() const {
    return HasWaitingCar() && IsPumpGunFree && !IsPumpGunPlugged && StationHasOil();
}

bool Pump::PickPumpgun(Transform& hand, bool haptic) {
    GameObject* gun = PumpGun.Get();
    // While the gun travels back IsPumpGunFree is still false, so it cannot be picked until it has
    // reached its rest.
    if (!gun || !IsRegistered() || !IsPumpGunFree || IsPumpGunPlugged || !HasWaitingCar() ||
        !StationHasOil()) {
        Info("pick refused");
        return false;
    }
    if (haptic)
        PlayHaptic(*this, HapticKind::Light);
    IsPumpGunFree = false;
    IsPumpGunPlugged = false;
    Transform& gunTransform = gun->GetTransform();
    KillTweens(gunTransform);
    // The parent is changed before the local pose is set, because the zero position and identity
    // rotation are meant relative to the hand.
    gunTransform.SetParent(&hand);
    gunTransform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    gunTransform.SetLocalPosition(glm::vec3(0.0f));
    Info("gun picked");
    return true;
}

bool Pump::PlugPumpgun(bool haptic) {
    GameObject* gun = PumpGun.Get();
    Transform* plug = PumpGunCarPlug.Get();
    // A returning gun looks just like a held one, neither free nor plugged. Only mGunReturning
    // tells them apart and stops a plug in mid-flight.
    if (!gun || !plug || !IsRegistered() || IsPumpGunPlugged || mGunReturning || !HasWaitingCar() ||
        IsPumpGunFree) {
        Info("plug refused");
        return false;
    }
    if (haptic)
        PlayHaptic(*this, HapticKind::Success);
    // Set before the move begins, so a second plug is refused meanwhile and OnTriggerExit leaves
    // waitingCar to the fill.
    IsPumpGunPlugged = true;
    Transform& gunTransform = gun->GetTransform();
    KillTweens(gunTransform);
    gunTransform.SetParent(plug);
    TweenLocalRotate(gunTransform, glm::vec3(0.0f), kGunMoveSeconds);
    const Ref<Pump> self = this;
    // Fuel flows only once the gun has arrived. The handle is checked because the pump may be
    // destroyed or disabled during the move.
    TweenLocalMove(gunTransform, glm::vec3(0.0f), kGunMoveSeconds).OnComplete([self] {
        if (Pump* pump = self.Get(); pump && pump->IsActiveAndEnabled())
            pump->StartRoutine(pump->PumpIt());
    });
    Info("gun plugged");
    return true;
}

void Pump::DropPumpGun() {
    GameObject* gun = PumpGun.Get();
    Transform* rest = PumpGunFueltankPlug.Get();
    if (!gun || !rest) {
        // Nowhere to put it: it counts as resting where it is, so the pump is not stuck for good.
        IsPumpGunFree = true;
        IsPumpGunPlugged = false;
        return;
    }
    Transform& gunTransform = gun->GetTransform();
    KillTweens(gunTransform);
    gunTransform.SetParent(rest);
    // The flags are reset only in the completion callback, so the pump counts as occupied for the
    // whole way back.
    mGunReturning = true;
    TweenLocalRotate(gunTransform, glm::vec3(0.0f), kGunMoveSeconds);
    const Ref<Pump> self = this;
    TweenLocalMove(gunTransform, glm::vec3(0.0f), kGunMoveSeconds).OnComplete([self] {
        if (Pump* pump = self.Get()) {
            pump->IsPumpGunFree = true;
            pump->IsPumpGunPlugged = false;
            pump->mGunReturning = false;
        }
    });
}

Routine Pump::PumpIt() {
    const Ref<CustomerCar> car = waitingCar;
    if (!car) {
        DropPumpGun();
        co_return;
    }
    // The car may vanish during the wait at the end of each pass, so its handle is tested again
    // before its ratio is read.
    while (car && car->fuelRatio < 1.0f) {
        GasStation* station = RegisteredStation.Get();
        if (station && station->HasOil()) {
            StopNoOilAnimation();
            SetWorking(true);
            const float missing = 1.0f - car->fuelRatio;
            // Never more than the car lacks or the stock holds, so a car takes exactly its share.
            float step =
                PumpTimeInSeconds > 0.0f ? std::min(FrameSeconds() / PumpTimeInSeconds, missing) : missing;
            // Steps are fractions of a full car. With 5 s to fill, 50 units per car and a 0.02 s
            // frame, the step is 0.004, or 0.2 units. If the stock holds just 0.1 units, the step
            // shrinks to 0.002.
            if (AmountToFillACar > 0.0f)
                step = std::min(step, station->OilAmount() / AmountToFillACar);
            // A remainder within the tolerance is filled in the same step, so rounding leaves no
            // sliver for another frame.
            if (missing - step <= kFullTolerance)
                step = missing;
            // The last step assigns exactly 1, since adding fractions could stop just below it and
            // the comparisons with 1 would fail.
            car->fuelRatio = step == missing ? 1.0f : car->fuelRatio + step;
            station->WithdrawOil(step * AmountToFillACar);
            // Paid in the frame it fills: the car may drive off and go before the next one.
            if (car->fuelRatio >= 1.0f)
                break;
        } else {
            // An empty station does not end the fill: the gun stays plugged and the loop checks
            // each frame until there is fuel again.
            SetWorking(false);
            StartNoOilAnimation();
        }
        co_await wait::EndOfFrame{};
    }
    // Cleared before RefreshWaitingCar runs, which keeps any car still set and would never move on
    // to the next.
    if (waitingCar == car)
        waitingCar = {};
    DropPumpGun();
    SetWorking(false);
    if (!car) {
        // The car went away before it was full: nothing is paid for it.
        RefreshWaitingCar();
        co_return;
    }
    if (MoneyStackerGeneric* stack = moneyStacker.Get()) {
        // The total is read before and after, so the log gives what the stack really gained and
        // not the nominal price.
        const int32_t before = stack->TotalMoney();
        stack->AddMoney(kPricePerCar);
        Info(fmt::format("car full, {} paid", stack->TotalMoney() - before));
    } else {
        Info("car full, 0 paid");
    }
    RefreshWaitingCar();
}

void Pump::StartNoOilAnimation() {
    Transform* indicator = OilIndicator.Get();
    // The indicator's active state doubles as the running flag: PumpIt calls this every frame
    // without fuel, and only the first call starts the spin.
    if (!indicator || indicator->GetGameObject().ActiveSelf())
        return;
    indicator->GetGameObject().SetActive(true);
    noOilRoutine.Stop();
    noOilRoutine = StartRoutine(NoOilSpin());
    Info("no fuel");
}

void Pump::StopNoOilAnimation() {
    Transform* indicator = OilIndicator.Get();
    if (!indicator || !indicator->GetGameObject().ActiveSelf())
        return;
    noOilRoutine.Stop();
    KillTweens(*indicator);
    indicator->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    indicator->GetGameObject().SetActive(false);
}

Routine Pump::NoOilSpin() {
    const Ref<Transform> indicator = OilIndicator;
    while (indicator) {
        // Each lap starts again from zero rotation. The four quarter turns of 0.5 s are staggered
        // by their delays and fill the 2 s wait below.
        KillTweens(*indicator);
        indicator->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        TweenLocalRotate(*indicator, glm::vec3(0.0f, 90.0f, 0.0f), 0.5);
        TweenLocalRotate(*indicator, glm::vec3(0.0f, 180.0f, 0.0f), 0.5).SetDelay(0.5);
        TweenLocalRotate(*indicator, glm::vec3(0.0f, 270.0f, 0.0f), 0.5).SetDelay(1.0);
        TweenLocalRotate(*indicator, glm::vec3(0.0f, 359.0f, 0.0f), 0.5).SetDelay(1.5);
        co_await wait::Seconds{2.0};
    }
}

// Looks for a station once per frame until one exists, registers with it, then stays alive to
// watch the distance of a held gun.
Routine Pump::Registration() {
    while (!RegisteredStation) {
        if (World* world = GetWorld())
            RegisteredStation = world->FindObjectOfType<GasStation>();
        if (!RegisteredStation)
            co_await wait::NextFrame{};
    }
    RegisteredStation->RegisterPump(this);
    while (true) {
        co_await wait::Seconds{kGunCheckInterval};
        GameObject* gun = PumpGun.Get();
        if (!gun || !IsPumpGunHeld() || mGunReturning)
            continue;
        Lazy& lazy = Lazy::Of(*this);
        Player* player = lazy.player.Get();
        PlayerOil* carrier = lazy.playerOil.Get();
        // The distance rule applies only to a gun hanging in the player's hand; one held by
        // anybody else is left alone.
        if (!player || !carrier || gun->GetTransform().Parent() != &carrier->GetHandTransform())
            continue;
        if (glm::distance(player->GetTransform().Position(), GetTransform().Position()) > kMostGunDistance)
            DropPumpGun();
    }
}

void Pump::OnFirstEnable() {
    // The error is logged once, and the pump still registers, so the station counts it when
    // choosing the least busy one.
    if (!PumpGun || !PumpGunCarPlug || !PumpGunFueltankPlug) {
        if (!mWarnedNoGun)
            GetLog().Error(fmt::format("[FUEL] pump '{}' has no gun, car plug or rest; it cannot serve cars",
                                       GetGameObject().Name()));
        mWarnedNoGun = true;
    }
    StartRoutine(Registration());
}

void Pump::OnTriggerEnter(Collider& other) {
    CustomerCar* car = CarOf(other);
    // A full car is ignored, so one that has been served cannot become the waiting car again.
    if (!car || car->fuelRatio >= 1.0f)
        return;
    const Ref<CustomerCar> handle = car;
    // A car can enter more than once, for example with several colliders, but is listed a single
    // time.
    if (std::find(mCarsInside.begin(), mCarsInside.end(), handle) == mCarsInside.end())
        mCarsInside.push_back(handle);
    RefreshWaitingCar();
}

void Pump::OnTriggerExit(Collider& other) {
    CustomerCar* car = CarOf(other);
    if (!car)
        return;
    const Ref<CustomerCar> handle = car;
    std::erase(mCarsInside, handle);
    // A car leaving while it is served has not been paid for; the fill in progress sees it gone.
    if (waitingCar == handle && !IsPumpGunPlugged) {
        // The slot is emptied first, because RefreshWaitingCar returns early while a car is set.
        waitingCar = {};
        RefreshWaitingCar();
    }
}

void Pump::OnDestroy() {
    noOilRoutine.Stop();
}

// Dead handles are removed before the loop dereferences them. A waiting car keeps its place;
// otherwise the first car in order of entry that is not yet full gets it.
void Pump::RefreshWaitingCar() {
    std::erase_if(mCarsInside, [](const Ref<CustomerCar>& car) { return !car; });
    if (waitingCar)
        return;
    for (const Ref<CustomerCar>& car : mCarsInside) {
        if (car->fuelRatio < 1.0f) {
            waitingCar = car;
            Info("car waiting");
            return;
        }
    }
}

void Pump::SetWorking(bool working) {
    if (Animator* animator = PumpAnimator.Get())
        animator->SetBool("IsWorking", working);
}

void Pump::Info(std::string_view what) const {
    GetLog().Info(fmt::format("[FUEL] {}: {}", GetGameObject().Name(), what));
}

// Without a world the frame lasts 0 s, so a timed fill makes no progress.
float Pump::FrameSeconds() const {
    const World* world = GetWorld();
    return world ? static_cast<float>(world->GetClock().DeltaTime()) : 0.0f;
}
