/*
 * Moves a customer car through its visit. Setup places it on the entry path and starts CarLife,
 * which each frame calls Drive and then lets the current state decide whether to go on. The state,
 * path and distance belong together: a new path needs distance back at 0. The car only reads
 * fuelRatio, so filling has to come from outside while it stands in Fueling.
 */
#include "fuel/customer_car.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "fuel/car_washer.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "platform/animation/animator.h"
#include "platform/media/renderer.h"
#include "platform/navigation/spline_path.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "products/trigger_bodies.h"

using namespace platform;

void CustomerCar::Setup(SplinePath* pathEntry, GasStation* gasStation) {
    path = pathEntry;
    distance = 0.0f;
    station = gasStation;
    state = CarStates::Entering;
    Place();
    // An earlier visit's routine has to end first, or two loops would both advance distance and
    // the car would drive at double speed.
    mLife.Stop();
    mLife = StartRoutine(CarLife());
}

bool CustomerCar::AtPathEnd() const {
    const SplinePath* current = path.Get();
    // A missing path counts as ended, so a car without an entry path goes straight on to the wash
    // or a pump, and one without an exit path is removed.
    if (!current)
        return true;
    const float length = current->Length();
    // A path without length (fewer than two distinct points) is over before it starts.
    return !(length > 0.0f) || distance / length >= 1.0f;
}

bool CustomerCar::IsBlocked() {
    World* world = GetWorld();
    if (!world)
        return false;
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position() + glm::vec3(0.0f, kRayHeight, 0.0f);
    world->GetModule<PhysicsWorld>().RaycastAll(origin, transform.Forward(), kLookAhead, mHits);
    // The ray may hit the car's own colliders; without this comparison it could block itself for
    // ever.
    const GameObject* self = &GetGameObject();
    for (const RaycastHit& hit : mHits) {
        // Only the tagged object itself stands for the player: what it carries has triggers of its own.
        if (hit.Object().CompareTag("Player"))
            return true;
        const GameObject& body = products::detail::BodyOf(*hit.collider);
        if (&body != self && body.GetComponent<CustomerCar>())
            return true;
    }
    return false;
}

void CustomerCar::Drive(float deltaTime) {
    if (Image* gauge = fillImage.Get())
        gauge->SetFillAmount(fuelRatio * 0.7f + 0.3f);
    // A full car skips the ray altogether, so nothing holds it up on its way out.
    if (fuelRatio < 1.0f && IsBlocked())
        return;
    distance += deltaTime * speed;
    Place();
}

void CustomerCar::Place() {
    const SplinePath* current = path.Get();
    if (!current)
        return;
    Transform& transform = GetTransform();
    transform.SetPosition(current->PointAtDistance(distance));
    // Only the heading: a car on a sloped stretch stays level.
    const glm::vec3 forward = current->RotationAtDistance(distance) * glm::vec3(0.0f, 0.0f, 1.0f);
    // A path pointing straight up or down has no heading, so the car keeps its last rotation.
    // Otherwise yaw is measured from +z: forward (1, 0, 0) gives 90 degrees.
    if (std::abs(forward.x) + std::abs(forward.z) > 1e-6f) {
        const float yaw = std::atan2(forward.x, forward.z);
        transform.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

// Puts the car on the pump's list as soon as the pump is chosen, while it is still driving there.
// Without a pump the path is cleared, which makes Place leave the car where it is.
void CustomerCar::ChoosePump() {
    state = CarStates::DrivingToTank;
    GasStation* gasStation = station.Get();
    Pump* pump = gasStation ? gasStation->LeastBusyPump() : nullptr;
    selectedPump = pump;
    if (!pump) {
        path = {};
        return;
    }
    pump->RegisteredCars.push_back(this);
    path = pump->enterPath;
    distance = 0.0f;
}

// Can be called repeatedly: erasing a car that is no longer listed does nothing. selectedPump
// stays set, because CarLife still reads the exit path from it afterwards.
void CustomerCar::LeavePump() {
    if (Pump* pump = selectedPump.Get()) {
        const Ref<CustomerCar> self = this;
        std::erase(pump->RegisteredCars, self);
    }
}

// A break leaves only the switch and reaches the wait for the next frame; co_return alone ends the
// loop.
Routine CustomerCar::CarLife() {
    while (true) {
        World* world = GetWorld();
        Drive(world ? static_cast<float>(world->GetClock().DeltaTime()) : 0.0f);
        switch (state) {
            case CarStates::Entering:
                if (!AtPathEnd())
                    break;
                if (GasStation* gasStation = station.Get(); gasStation && gasStation->Washer) {
                    state = CarStates::Washing;
                    // The wash may be destroyed during the wait, so a handle is kept and looked up
                    // again before StopWash. Drive does not run meanwhile, which keeps the car
                    // standing.
                    const Ref<CarWasher> washer = gasStation->Washer;
                    washer->Wash();
                    co_await wait::Seconds{kWashSeconds};
                    if (CarWasher* alive = washer.Get())
                        alive->StopWash();
                }
                ChoosePump();
                break;
            case CarStates::Washing:
                ChoosePump();
                break;
            case CarStates::DrivingToTank:
                // Without a pump to drive to, it stays where the entry ended.
                if (selectedPump && AtPathEnd())
                    state = CarStates::Fueling;
                break;
            case CarStates::Fueling:
                // The animation waits for the first fuel, not for the arrival. In the pass where
                // the car becomes full this still sets the bool, so the stop has to come after it.
                if (fuelRatio > 0.0f)
                    StartFillingAnimation();
                if (fuelRatio >= 1.0f) {
                    state = CarStates::DrivingToExit;
                    StopFillingAnimation();
                    LeavePump();
                    Pump* pump = selectedPump.Get();
                    path = pump ? pump->exitPath : Ref<SplinePath>{};
                    // Drive kept adding to distance while the car was being filled; without the
                    // reset the exit path would start part-way along or count as already ended.
                    distance = 0.0f;
                }
                break;
            case CarStates::DrivingToExit:
                if (AtPathEnd()) {
                    if (world)
                        world->Destroy(&GetGameObject());
                    co_return;
                }
                break;
        }
        co_await wait::NextFrame{};
    }
}

void CustomerCar::StartFillingAnimation() {
    if (Animator* animator = carAnimator.Get())
        animator->SetBool("Fueling", true);
}

void CustomerCar::StopFillingAnimation() {
    if (Animator* animator = carAnimator.Get())
        animator->SetBool("Fueling", false);
}

void CustomerCar::OnFirstEnable() {
    if (!allColors.empty()) {
        if (Process* process = GetProcess()) {
            // The index is used unchecked, so it relies on Range leaving out its upper bound:
            // three colours need 0 to 2.
            const int index = process->GetRandom().Range(0, static_cast<int>(allColors.size()));
            if (SkinnedMeshRenderer* body = smr.Get())
                body->MainMaterial().colour = allColors[static_cast<size_t>(index)];
        }
    }
    if (Image* gauge = fillImage.Get())
        gauge->SetFillAmount(0.3f);
}

// Matters for a car destroyed before it is full, which would otherwise stay on the pump's list;
// after a normal exit there is nothing left to erase.
void CustomerCar::OnDestroy() {
    LeavePump();
}
