/*
 * Carries one oil rig from leaving the garage to its removal, with a stored record deciding where
 * it resumes. Init loads that record and then either seats the player through Enter or rebuilds
 * the drilled rig. While the player drives, OnPhysicsStep moves the body and DetectorCR signals
 * how near a free hole is; Construct ends both, and ConstructCR claims a hole and saves the
 * result. Connect and UseVolume keep the record current until UseVolume finds it dry and starts
 * Finished. The `player` reference marks the driving phase, `isConstructed` bars entry afterwards,
 * and the routines recheck their reference to the rig after waiting, because it can be destroyed
 * meanwhile.
 */
#include "oilfield/driller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "actors/oil_shop.h"
#include "extensions/transform_extensions.h"
#include "extensions/vector_extensions.h"
#include "frame/ad_service.h"
#include "frame/analytics.h"
#include "frame/camera_focus_service.h"
#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "frame/storage_keys.h"
#include "frame/tarn_audio_source.h"
#include "oilfield/driller_garage.h"
#include "oilfield/oil_drip_plane.h"
#include "oilfield/oil_tank.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/player_drill_connecter.h"
#include "oilfield/survey_checker.h"
#include "platform/animation/animator.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/math.h"
#include "platform/media/haptics.h"
#include "platform/media/hose.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "player/guide_arrow.h"
#include "player/player_oil.h"
#include "products/product_capacity_canvas.h"

using namespace platform;

namespace {

constexpr double kTurnSeconds = 0.3;
constexpr double kDrillSeconds = 1.55;
constexpr double kTransformSeconds = 1.525;
constexpr double kHoseSeconds = 1.0;
constexpr double kFoldSeconds = 2.5;
constexpr double kDriveOffSeconds = 5.0;
// Added to the world Z position in Finished, so the spent truck leaves toward negative Z whatever
// its heading.
constexpr float kDriveOffDistance = -30.0f;
constexpr double kRollOutDelay = 0.4;
constexpr double kRollOutSeconds = 1.0;
// Local to the parent transform, unlike kInitializedPosition, which is a world position.
constexpr glm::vec3 kRollOutPosition{0.0f, 0.0f, 8.0f};
constexpr glm::vec3 kDrilledRotation{0.0f, -180.0f, 0.0f};
constexpr glm::vec3 kHeldHoseOffset{0.0f, 1.0f, 0.0f};
// Init copies x and z alone from this; the height stays as the record has it.
constexpr glm::vec3 kInitializedPosition{4.63f, 0.0f, -105.93f};

// Drops the fraction toward zero, so 599.9 shows as 599, and a rig with 0.5 left shows 0 although
// it still counts as holding oil.
int TruncatedAmount(float amount) {
    // Records are checked finite at load; the clamp keeps huge values from overflowing the cast.
    return static_cast<int>(std::clamp(std::trunc(amount), -2.0e9f, 2.0e9f));
}

// Switches the whole game object that carries the component. A null component is skipped, so
// callers can pass the result of Get() unchecked.
void SetObjectActive(const Component* component, bool active) {
    if (component)
        component->GetGameObject().SetActive(active);
}

// Blends from red at 0 to green at 1. The clamp matters because closeness goes negative beyond the
// reach; such values stay plain red.
Colour DetectorColour(float closeness) {
    return LerpHsv(Colour{1.0f, 0.0f, 0.0f, 1.0f}, Colour{0.0f, 1.0f, 0.0f, 1.0f},
                   std::clamp(closeness, 0.0f, 1.0f));
}

}  // namespace

// Without a process this reads 0, the same as "not happened yet".
int Driller::isFirstInputConnected() const {
    Process* process = GetProcess();
    return process ? process->Prefs().GetInt(kFirstInputConnectedKey, 0) : 0;
}

void Driller::setIsFirstInputConnected(int value) const {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kFirstInputConnectedKey, value);
}

int Driller::isProspectionUnlocked() const {
    Process* process = GetProcess();
    return process ? process->Prefs().GetInt(kProspectionUnlockedKey, 0) : 0;
}

void Driller::setIsProspectionUnlocked(int value) const {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kProspectionUnlockedKey, value);
}

// Searches the world anew on every call and can return null, so callers test the result before
// using it.
OilTank* Driller::Tank() const {
    World* world = GetWorld();
    return world ? world->FindObjectOfType<OilTank>(true) : nullptr;
}

// The order matters: the record must be loaded before anything reads the state, and the dry check
// comes before the active count is raised, so a rig removed here needs no matching decrement.
void Driller::Init(DrillerGarage* owner, int id) {
    if (!owner)
        return;
    // 1-2: the id and the record it keys.
    if (id < 0) {
        // Takes the counter's value and moves the counter on, so the next new rig gets another id:
        // a counter of 4 gives id 4 and becomes 5.
        id = owner->drillerCounter();
        owner->setDrillerCounter(id + 1);
    }
    ownerGarage = owner;
    // The key is built from the garage object's name, so renaming that object cuts its rigs off
    // from their stored records.
    storageKey = StorageKeys::Child(owner->GetGameObject().Name(), std::to_string(id));
    drillerState = DrillerState::Load(*this, storageKey);

    // 3: the shop fences the driving area.
    shop = GetComponentInParent<OilShop>();
    // Only logs at this point. The hole lookup and the dry check below still run for a rig without
    // a shop; the method leaves after them.
    if (!shop)
        GetLog().Warning(
            fmt::format("[TARN] driller '{}' has no oil shop above it; it does nothing", storageKey));

    // 4: a rig placed by the scene itself.
    if (isInitializedAtStart) {
        // Written again on each start with the flag set, so such a rig always goes back to socket
        // 0 as a drilled one, whatever the record said.
        drillerState.isConstructed = true;
        drillerState.position.x = kInitializedPosition.x;
        drillerState.position.z = kInitializedPosition.z;
        drillerState.connectedSlotId = 0;
        drillerState.SetData(*this, mRecordKey);
    }

    // 5: the claimed hole, by name. A restored claim marks the hole, so no second rig is paid for it.
    if (World* world = GetWorld()) {
        // The record keeps the hole's object name rather than a reference, so hole names have to
        // be distinct and stable between sessions.
        if (GameObject* holeObject = world->Find(drillerState.petrolHole)) {
            if (auto* hole = holeObject->GetComponent<PetrolHole>()) {
                petrolHole = hole;
                if (!hole->driller)
                    hole->driller = this;
            }
        }
    }

    // 6-7: the label, and a rig that ran dry goes at once.
    ShowAmount();
    // Covers a rig whose last draw was saved but whose Finished sequence did not run to its end:
    // the hole is finished and the rig removed without replaying the drive.
    if (drillerState.oilAmount <= 0.0f) {
        if (PetrolHole* hole = petrolHole.Get())
            hole->Finish();
        if (World* world = GetWorld())
            world->Destroy(&GetGameObject());
        return;
    }
    // Leaving here keeps the rig out of the active count. TryEnter also demands a shop, so the
    // truck cannot be entered either.
    if (!shop)
        return;

    // 8-9.
    owner->activeDrillerCount += 1;
    // Finished takes this one off again; the two must stay paired.
    if (auto* canvas = GetComponentInChildren<Canvas>(true)) {
        drillerCanvas = &canvas->GetGameObject();
        drillerCanvas->SetActive(false);
    }
    rBdoy = GetComponent<Rigidbody>();

    // 10: a truck puts the player at the wheel and rolls out of the garage.
    if (!drillerState.isConstructed) {
        PlayerOil* driver = Lazy::Of(*this).playerOil.Get();
        if (!driver) {
            GetLog().Warning(fmt::format("[TARN] driller '{}' finds no player; it stays parked", storageKey));
            return;
        }
        // Enter saves the current position, so for a fresh truck the record holds the place where
        // it stood before rolling out.
        Enter(driver);
        if (Animator* door = owner->animator.Get())
            door->SetTrigger("Close");
        TweenLocalMove(GetTransform(), kRollOutPosition, kRollOutSeconds).SetDelay(kRollOutDelay);
        return;
    }

    // 11: a rig is put back where it drilled, its hose on the player or in its socket.
    SetObjectActive(strokeCircle.Get(), false);
    SetObjectActive(alphaCircle.Get(), false);
    if (GameObject* canvas = drillerCanvas.Get())
        canvas->SetActive(false);
    // Set before the player is placed nearby, so that touching the rig does not put the player
    // back at the wheel.
    isConstructed = true;
    // A kinematic body is not pushed by forces or contacts, which keeps the rig on its stored
    // spot.
    if (Rigidbody* body = rBdoy.Get()) {
        body->velocity = glm::vec3(0.0f);
        body->isKinematic = true;
    }
    GetTransform().SetPosition(drillerState.position);

    OilTank* tank = Tank();
    const int slot = drillerState.connectedSlotId;
    // The tests run in this order for a reason: a negative slot would turn into a huge index when
    // cast, and the bounds must hold before the element is read.
    const bool socketFree = tank && slot >= 0 && static_cast<size_t>(slot) < tank->connections.size() &&
                            !tank->connections[static_cast<size_t>(slot)].driller;
    if (slot >= 0 && !socketFree) {
        // The socket is gone or another rig holds it: the hose goes back to the player.
        GetLog().Warning(
            fmt::format("[TARN] driller '{}' was plugged into socket {} that is missing or "
                        "taken; its hose is carried again",
                        storageKey, slot));
        // Saved at once, and the -1 also sends the code below into the carrying branch instead of
        // the socket one.
        drillerState.connectedSlotId = -1;
        drillerState.SetData(*this, mRecordKey);
    }
    if (drillerState.connectedSlotId < 0) {
        // With no player found the rig still stands, but its hose is not handed to anyone.
        PlayerOil* carrier = Lazy::Of(*this).playerOil.Get();
        ApplyDrillingLook();
        if (carrier) {
            if (Transform* exit = exitPosition.Get())
                carrier->GetTransform().SetPosition(exit->Position());
            HoldHose(*carrier);
            PlayerDrillConnecter::On(carrier->GetGameObject()).addDriller(this);
        }
        return;
    }
    // The tank cannot be null here: a slot of 0 or more survives the check above only when the
    // tank exists and the socket is free.
    OilTankDrillerConnection& socket = tank->connections[static_cast<size_t>(slot)];
    ApplyDrillingLook();
    // Same attachment as in Connect, without the sound, the haptic and the save, since nothing new
    // has happened.
    if (Transform* end = ropeEnd.Get()) {
        end->SetParent(socket.tankSlot.Get(), false);
        end->SetLocalPosition(glm::vec3(0.0f));
    }
    if (Hose* hose = hp.Get()) {
        hose->StopFlow();
        hose->ClearEmitter();
    }
    socket.driller = this;
}

// Sets the end state that ConstructCR reaches by animation, for a rig restored from its record.
void Driller::ApplyDrillingLook() {
    GetTransform().SetEulerAngles(kDrilledRotation);
    SetObjectActive(truckAnimator.Get(), false);
    SetObjectActive(drillerAnimator.Get(), true);
}

// Hangs the hose end one unit above the player's origin and points the guide arrow at the tank, or
// at nothing when there is no tank.
void Driller::HoldHose(PlayerOil& carrier) {
    if (Transform* end = ropeEnd.Get()) {
        end->SetParent(&carrier.GetTransform(), false);
        end->SetLocalPosition(kHeldHoseOffset);
    }
    carrier.SetArrowTarget(Tank() ? &Tank()->GetTransform() : nullptr);
    BindDripCollusion();
}

// The drops need the plane to land on. When it is missing, the drip is stopped and the hose flow
// is not started.
void Driller::BindDripCollusion() {
    World* world = GetWorld();
    OilDripPlane* plane = world ? world->FindObjectOfType<OilDripPlane>() : nullptr;
    if (plane) {
        if (Hose* hose = hp.Get())
            hose->StartFlow();
        if (ParticleEffect* drops = drip.Get())
            drops->SetCollisionPlane(0, &plane->GetTransform());
    } else if (ParticleEffect* drops = drip.Get()) {
        drops->Stop();
    }
}

void Driller::ShowAmount() {
    if (ProductCapacityCanvas* label = _productCapacityCanvas.Get())
        label->SetText(TruncatedAmount(drillerState.oilAmount), TruncatedAmount(drillerState.initialAmount));
}

// Callers check that the truck may be entered; this method refuses only a null driver. It switches
// the player object off, so Exit has to run later to bring the player back.
void Driller::Enter(PlayerOil* driver) {
    if (!driver)
        return;
    if (GameObject* canvas = drillerCanvas.Get())
        canvas->SetActive(true);
    if (TarnAudioSource* audio = Lazy::Of(*this).tarnAudioSource.Get())
        audio->PlayOneShot(startSound);
    if (OilShop* fence = shop.Get())
        if (GameObject* boundaries = fence->boundaries.Get())
            boundaries->SetActive(true);
    player = driver;
    driver->GetGameObject().SetActive(false);
    // Takes whichever camera is live now and remembers it, so that Exit can return that same
    // camera to the player.
    if (Transform* cameraTransform = Lazy::Of(*this).mainCameraTransform.Get())
        if (auto* brain = cameraTransform->GetGameObject().GetComponent<CameraBrain>())
            vCam = brain->LiveCamera();
    if (VirtualCamera* camera = vCam.Get()) {
        camera->follow = &GetTransform();
        if (camera->body == CameraBody::FramingFollower)
            camera->cameraDistance = camDistance;
    }
    drillerState.position = GetTransform().Position();
    drillerState.SetData(*this, mRecordKey);
    // Stopping the old routine first prevents two detectors from fading the same images.
    decectorRoutine.Stop();
    decectorRoutine = StartRoutine(DetectorCR());
}

// Undoes Enter, and copes with a player or camera that has been destroyed. It does not stop the
// detector routine; Construct does that before calling it.
void Driller::Exit() {
    PlayerOil* driver = player.Get();
    if (GameObject* canvas = drillerCanvas.Get())
        canvas->SetActive(false);
    if (OilShop* fence = shop.Get())
        if (GameObject* boundaries = fence->boundaries.Get())
            boundaries->SetActive(false);
    if (Rigidbody* body = rBdoy.Get())
        body->velocity = glm::vec3(0.0f);
    if (driver) {
        driver->GetGameObject().SetActive(true);
        if (Transform* exit = exitPosition.Get())
            driver->GetTransform().SetPosition(exit->Position());
    }
    // The camera we took may be gone by now: the player's follow camera then takes the player back.
    VirtualCamera* camera = vCam.Get();
    if (!camera)
        if (Transform* cameraTransform = Lazy::Of(*this).mainCameraTransform.Get())
            if (auto* brain = cameraTransform->GetGameObject().GetComponent<CameraBrain>())
                camera = brain->LiveCamera();
    if (camera) {
        // With no driver left the target becomes null, so the camera does not hold on to the
        // truck's transform.
        camera->follow = driver ? &driver->GetTransform() : nullptr;
        if (camera->body == CameraBody::FramingFollower)
            camera->cameraDistance = kWalkingCameraDistance;
    }
    // Cleared last. From here on OnPhysicsStep returns early, and TryEnter would accept a player
    // again unless `isConstructed` is set.
    player = nullptr;
}

// Shared by the collision and trigger callbacks. If both report the same touch, the second finds
// `player` set and does nothing.
void Driller::TryEnter(Collider& other) {
    if (isConstructed || player || !shop)
        return;
    auto* driver = dynamic_cast<PlayerOil*>(Player::OfBody(other));
    if (driver)
        Enter(driver);
}

void Driller::OnCollisionEnter(Collider& other) {
    TryEnter(other);
}

void Driller::OnTriggerEnter(Collider& other) {
    TryEnter(other);
}

void Driller::OnPhysicsStep() {
    PlayerOil* driver = player.Get();
    Rigidbody* body = rBdoy.Get();
    World* world = GetWorld();
    if (!driver || !body || !world)
        return;
    const auto dt = static_cast<float>(world->GetClock().DeltaTime());
    const glm::vec2 stick = driver->JoystickDirection();
    // Acts as the throttle. At full stick and a step of 0.02 s, the speed closes 0.02 * 3 = 6% of
    // its gap to 10, so a truck at rest reaches 0.6 after the first step.
    const float deflection = glm::length(stick);

    // Speed and heading follow the stick, relative to the camera.
    currentSpeed += (deflection * speed - currentSpeed) * std::clamp(dt * acceleration, 0.0f, 1.0f);
    float cameraYaw = 0.0f;
    if (Transform* cameraTransform = Lazy::Of(*this).mainCameraTransform.Get())
        cameraYaw = cameraTransform->EulerAngles().y;
    // A released stick has no direction: atan2(0, 0) would read as "right" and swing the truck there.
    const bool steered = glm::dot(stick, stick) >= 1e-10f;
    if (steered) {
        // Turns a counterclockwise angle from the x axis into a yaw from the z axis. Stick up (0,
        // 1) gives 90 - 90 = 0, straight away from the camera; stick right (1, 0) gives 90.
        const float heading = 90.0f - glm::degrees(std::atan2(stick.y, stick.x)) + cameraYaw;
        angle = LerpAngle(angle, heading, 3.0f * dt);
    }

    // Wheels steer and spin.
    const float bodyYaw = GetTransform().EulerAngles().y;
    // The front wheels aim at 0.8 of the remaining turn: 30 degrees to go steers them toward 24.
    // An idle stick lets them swing back to straight.
    const float steer = deflection > 0.01f ? DeltaAngle(bodyYaw, angle) : 0.0f;
    for (const Ref<Transform>& pivot : frontWheelPivots)
        if (Transform* wheel = pivot.Get())
            wheel->SetLocalEulerAngles(
                {0.0f, LerpAngle(wheel->LocalEulerAngles().y, 0.8f * steer, 10.0f * dt), 0.0f});
    // Spins at ten degrees per second for each unit of speed, so 10 units give 100 degrees per
    // second. Multiplying on the right turns the wheel about its own z axis.
    for (const Ref<Transform>& spinning : wheels)
        if (Transform* wheel = spinning.Get())
            wheel->SetLocalRotation(
                wheel->LocalRotation() *
                glm::angleAxis(glm::radians(currentSpeed * dt * 10.0f), glm::vec3(0, 0, 1)));

    // The body turns toward the heading and eases 3% a step toward the wanted velocity.
    if (currentSpeed > 0.0f)
        body->angularVelocity = {0.0f, DeltaAngle(bodyYaw, angle) * deflection * angularAcceleration, 0.0f};
    else
        body->angularVelocity += (glm::vec3(0.0f) - body->angularVelocity) * std::clamp(dt, 0.0f, 1.0f);
    // Stays zero with a released stick, so the blend below brakes the truck.
    glm::vec3 target(0.0f);
    if (steered) {
        // Sine goes to x and cosine to z because yaw 0 faces along z, matching the heading
        // computed above.
        const float radians = glm::radians(angle);
        target = currentSpeed * glm::vec3(std::sin(radians), 0.0f, std::cos(radians));
    }
    // The share is fixed per step and not scaled by time, so a changed physics rate changes the
    // handling. Braking halves the velocity in about 23 steps. The target's y is 0, so vertical
    // motion is damped as well.
    body->velocity += (target - body->velocity) * kVelocityBlend;
}

// With a reach of 6, distance 1.5 gives 0.75 and distance 9 gives -0.5; the result has no lower
// limit. A reach of zero or less returns -1 instead of dividing, which DetectorStage maps to no
// stage.
float Driller::Closeness(float distance, float reach) {
    if (reach <= 0.0f)
        return -1.0f;
    return std::min((reach - distance) / reach, 1.0f);
}

int Driller::DetectorStage(float c, float offset) {
    if (1.0f - offset < c && c < 1.0f)
        return 3;
    if (1.0f - 2.0f * offset < c && c < 1.0f - offset)
        return 2;
    if (1.0f - 3.0f * offset < c && c < 1.0f - 2.0f * offset)
        return 1;
    if (0.0f < c && c < 1.0f - 3.0f * offset)
        return 0;
    return -1;
}

// A negative stage leaves the images as they are. Otherwise one image is switched on, the rest
// off, and `detectorImage` becomes the one that DetectorCR fades.
void Driller::OpenDetectorImages(int stage) {
    if (stage < 0)
        return;
    mShownStage = stage;
    for (size_t i = 0; i < detectorImages.size(); ++i)
        SetObjectActive(detectorImages[i].Get(), static_cast<int>(i) == stage);
    if (static_cast<size_t>(stage) < detectorImages.size())
        detectorImage = detectorImages[static_cast<size_t>(stage)];
}

// One pass of the loop is one blink: find the nearest free hole, set stage and colours, then fade
// the image in and out. The fades set the pace, so the blinking quickens as the truck nears a
// hole.
Routine Driller::DetectorCR() {
    const Ref<Driller> self = this;
    // The set is fixed for the routine's life; holes finished meanwhile read dead and are skipped.
    std::vector<Ref<PetrolHole>> holes;
    if (World* world = GetWorld())
        for (PetrolHole* hole : world->FindObjectsOfType<PetrolHole>())
            holes.emplace_back(hole);
    while (self) {
        Driller* me = self.Get();
        // Stays 0 when no free hole is left, which gives red, the slowest fade for that value and
        // no change of stage.
        float c = 0.0f;
        const glm::vec3 here = me->GetTransform().Position();
        PetrolHole* closest = nullptr;
        float best = 0.0f;
        for (const Ref<PetrolHole>& entry : holes) {
            PetrolHole* hole = entry.Get();
            if (!hole || hole->driller)
                continue;
            // The nearest hole is picked by full distance, while its closeness is measured
            // horizontally, so height differences affect the choice but not the reading.
            const float d = glm::distance(hole->GetTransform().Position(), here);
            if (!closest || d < best) {
                closest = hole;
                best = d;
            }
        }
        if (closest)
            c = Closeness(VectorExtensions::DistanceXZ(closest->GetTransform().Position(), here),
                          me->maxHoleDistance);
        me->OpenDetectorImages(DetectorStage(c, me->detectorDistanceOffset));

        PlayHaptic(*me, HapticKind::Light);
        // The ring's growth time: closeness 0.75 gives 0.5 s, 0 gives 2 s, and -0.5, beyond the
        // reach, gives 3 s.
        const float pulse = std::max(2.0f - 2.0f * c, 0.0f);
        const Colour colour = DetectorColour(c);
        if (Image* stroke = me->strokeCircle.Get()) {
            TweenScale(stroke->GetTransform(), glm::vec3(1.0f), pulse);
            stroke->colour = Colour{colour.r, colour.g, colour.b, stroke->colour.a};
            TweenAlpha(*stroke, 0.6f, pulse);
        }
        if (Image* disc = me->alphaCircle.Get())
            disc->colour = Colour{colour.r, colour.g, colour.b, disc->colour.a};
        // Used for both fades: closeness 0 gives 0.3 s each way, 0.75 gives 0.075 s.
        const double fade = std::max(0.3 * (1.0 - c), 0.0);
        if (Image* shown = me->detectorImage.Get()) {
            co_await TweenAlpha(*shown, 1.0f, fade);
            if (!self)
                co_return;
            if (Image* again = self->detectorImage.Get())
                co_await TweenAlpha(*again, 0.0f, fade);
        } else {
            // Without an image there is no fade to wait for. This wait keeps the loop from
            // spinning forever within a single frame.
            co_await wait::NextFrame{};
        }
        if (!self)
            co_return;
        // Puts the ring back to full alpha and zero size, so that the next pulse grows from
        // nothing.
        if (Image* stroke = self->strokeCircle.Get()) {
            stroke->SetAlpha(1.0f);
            stroke->GetTransform().SetLocalScale(glm::vec3(0.0f));
        }
    }
}

void Driller::Construct() {
    // Two clicks in one frame, or a click on a parked or drilled truck, do nothing.
    if (!player || isConstructed)
        return;
    // The detector must end before Exit, which leaves it running.
    decectorRoutine.Stop();
    // Must be set before Exit reactivates the player beside the truck, or a touch could seat the
    // player again.
    isConstructed = true;
    if (Rigidbody* body = rBdoy.Get())
        body->isKinematic = true;
    // Read before Exit, which clears `player`; ConstructCR needs this player later to take the
    // hose.
    PlayerOil* driver = player.Get();
    Exit();
    mCarrier = driver;
    StartRoutine(ConstructCR());
}

// Takes a little over four seconds. The record is saved in the last step, so a game closed before
// then restores an undrilled truck.
Routine Driller::ConstructCR() {
    const Ref<Driller> self = this;
    // 1: turn, drill sound, and the spill that fits the rig's oil.
    TweenRotate(GetTransform(), kDrilledRotation, kTurnSeconds);
    if (TarnAudioSource* audio = Lazy::Of(*this).tarnAudioSource.Get())
        audio->PlayOneShot(drillSound);
    if (Animator* truck = truckAnimator.Get())
        truck->SetBool("Drill", true);
    // Judged by the truck's own oil, before a hole adds to it: 599 picks the second effect and 600
    // the first. A list too short yields an empty reference and no effect.
    const size_t spillIndex = drillerState.oilAmount < kSmallSpillBelow ? 1 : 0;
    const Ref<ParticleEffect> spill =
        spillIndex < oilSpillfxList.size() ? oilSpillfxList[spillIndex] : Ref<ParticleEffect>{};
    PlayHaptic(*this, HapticKind::Heavy);
    co_await wait::Seconds{kDrillSeconds};
    if (!self)
        co_return;

    // 2: the truck transforms; the game's first drilling tours truck and tank.
    Driller* me = self.Get();
    SetObjectActive(me->alphaCircle.Get(), false);
    SetObjectActive(me->strokeCircle.Get(), false);
    PlayHaptic(*me, HapticKind::Medium);
    if (ParticleEffect* effect = spill.Get())
        effect->Play();
    if (Animator* truck = me->truckAnimator.Get())
        truck->SetTrigger("Transformers");
    // The flag lives in the preferences and not in this rig's record, so the tour runs once across
    // all rigs.
    if (me->isFirstInputConnected() == 0) {
        if (Process* process = me->GetProcess()) {
            CameraFocusService& focus = CameraFocusService::Of(*process);
            focus.AddUnlockedArea(me->truckAnimator ? &me->truckAnimator->GetGameObject() : nullptr);
            OilTank* tank = me->Tank();
            focus.AddUnlockedArea(tank ? &tank->GetGameObject() : nullptr);
        }
        me->setIsFirstInputConnected(1);
    }
    co_await wait::Seconds{kTransformSeconds};
    if (!self)
        co_return;

    // 3: the rig stands.
    me = self.Get();
    PlayHaptic(*me, HapticKind::Light);
    SetObjectActive(me->truckAnimator.Get(), false);
    // Hidden until the claim in step 5 has settled the amount, then refreshed and shown again.
    SetObjectActive(me->_productCapacityCanvas.Get(), false);
    SetObjectActive(me->drillerAnimator.Get(), true);
    co_await wait::EndOfFrame{};
    if (!self)
        co_return;

    // 4: the player takes the hose end.
    me = self.Get();
    if (PlayerOil* carrier = me->mCarrier.Get())
        me->HoldHose(*carrier);
    co_await wait::Seconds{kHoseSeconds};
    if (!self)
        co_return;

    // 5: the record is drilled, the hole claimed and the drilling counted.
    me = self.Get();
    if (ParticleEffect* effect = spill.Get())
        effect->Stop();
    me->drillerState.position = me->GetTransform().Position();
    me->drillerState.isConstructed = true;
    // Runs between marking the rig constructed and saving, so that the one save also holds the
    // hole's name and the raised amount.
    me->FindClosestPetrolHole();
    me->drillerState.SetData(*me, me->mRecordKey);
    me->ShowAmount();
    SetObjectActive(me->_productCapacityCanvas.Get(), true);
    // Registered only now, once the record is complete, because Connect writes to that same
    // record.
    if (PlayerOil* carrier = me->mCarrier.Get())
        PlayerDrillConnecter::On(carrier->GetGameObject()).addDriller(me);
    if (Process* process = me->GetProcess()) {
        const int32_t total = GameManager::TotalOilDrills(*process) + 1;
        GameManager::SetTotalOilDrills(*process, total);
        me->GetLog().Info(fmt::format("[TARN][ANALYTICS] Oil drilled. Total: {}", total));
        AdService::Of(*process).showInterstitial(InterstitialPlacement::OilDrill);
        Analytics::LogEvent(
            *process, "OilDrill",
            {{"totalDrill", total}, {"totalBuildings", GameManager::TotalConstructionsBought(*process)}});
    }
}

void Driller::FindClosestPetrolHole() {
    World* world = GetWorld();
    if (!world)
        return;
    const std::vector<PetrolHole*> holes = world->FindObjectsOfType<PetrolHole>();
    // Prospection opens when the world has no holes at all; holes that are taken or out of reach
    // do not count as none.
    if (holes.empty() && isProspectionUnlocked() == 0) {
        setIsProspectionUnlocked(1);
        if (auto* checker = world->FindObjectOfType<ProspectionChecker>(true))
            checker->UnlockProspection();
    }
    std::vector<PetrolHole*> free;
    // Holes about to be destroyed are left out, so a rig does not claim one that is on its way
    // out.
    for (PetrolHole* hole : holes)
        if (!hole->driller && !hole->IsDestroyPending())
            free.push_back(hole);
    PetrolHole* closest = TransformExtensions::GetClosestObject(free, GetTransform().Position());
    if (!closest)
        return;
    const float d =
        VectorExtensions::DistanceXZ(closest->GetTransform().Position(), GetTransform().Position());
    // Out of reach, the rig keeps its own oil and claims nothing. Passing this test also means the
    // reach is above zero, so the division below is sound.
    if (d >= maxHoleDistance)
        return;
    closest->driller = this;
    // The hole gives a share that falls with distance: a truck with 500 at 1.5 units from a hole
    // of 1000, reach 6, gets 500 + 0.75 * 1000 = 1250.
    const float amount = drillerState.oilAmount +
                         (maxHoleDistance - d) / maxHoleDistance * static_cast<float>(closest->oilAmount);
    drillerState.oilAmount = amount;
    drillerState.initialAmount = amount;
    // Init looks the hole up by this name when the rig is restored.
    drillerState.petrolHole = closest->GetGameObject().Name();
    petrolHole = closest;
}

// Moves the hose end from the player to the socket, stops the flow and clears the player's arrow.
// It does not set the socket's `driller` field, which Finished compares before clearing a socket.
void Driller::Connect(int slotId, Transform* connectionSlot) {
    PlayHaptic(*this, HapticKind::Medium);
    if (TarnAudioSource* audio = Lazy::Of(*this).tarnAudioSource.Get())
        audio->PlayOneShot(plugSound);
    if (PlayerOil* carrier = Lazy::Of(*this).playerOil.Get())
        if (GameObject* arrowObject = carrier->arrow.Get())
            if (auto* guide = arrowObject->GetComponent<GuideArrow>())
                guide->ClearTarget();
    if (Transform* end = ropeEnd.Get()) {
        end->SetParent(connectionSlot, false);
        end->SetLocalPosition(glm::vec3(0.0f));
    }
    if (Hose* hose = hp.Get()) {
        hose->StopFlow();
        hose->ClearEmitter();
    }
    drillerState.connectedSlotId = slotId;
    // Saved at once, so Init can plug the hose into the same socket after a restart.
    drillerState.SetData(*this, mRecordKey);
}

// The amount is not held at zero: drawing 50 from 30 stores -20, which counts as dry here and in
// Init. The save comes before the finishing sequence, so a rig interrupted while leaving is
// removed at the next start.
void Driller::UseVolume(float amount) {
    drillerState.oilAmount -= amount;
    ShowAmount();
    drillerState.SetData(*this, mRecordKey);
    // Later draws during the sequence must not start it again, or the garage's active count would
    // drop twice.
    if (drillerState.oilAmount <= 0.0f && !mFinishing) {
        mFinishing = true;
        StartRoutine(Finished());
    }
}

Routine Driller::Finished() {
    const Ref<Driller> self = this;
    // 1: fold back into a truck.
    if (DrillerGarage* garage = ownerGarage.Get())
        garage->activeDrillerCount -= 1;
    SetObjectActive(drillerAnimator.Get(), false);
    SetObjectActive(truckAnimator.Get(), true);
    if (Animator* truck = truckAnimator.Get()) {
        truck->SetBool("Drill", false);
        truck->SetTrigger("ReverseTransformers");
    }
    co_await wait::Seconds{kFoldSeconds};
    if (!self)
        co_return;

    // 2: drive away.
    co_await TweenMoveZ(self->GetTransform(), self->GetTransform().Position().z + kDriveOffDistance,
                        kDriveOffSeconds);
    if (!self)
        co_return;

    // 3: free the socket and the hole, and go.
    Driller* me = self.Get();
    // Ends any tween still running on the transform before its object is destroyed.
    KillTweens(me->GetTransform());
    if (OilTank* tank = me->Tank()) {
        const int slot = me->drillerState.connectedSlotId;
        if (slot >= 0 && static_cast<size_t>(slot) < tank->connections.size()) {
            OilTankDrillerConnection& socket = tank->connections[static_cast<size_t>(slot)];
            // Clears the socket only while this rig holds it, so another rig's connection is left
            // alone.
            if (socket.driller.Get() == me) {
                // The hose end was moved under the socket when it was plugged in, so destroying
                // the rig's own object would leave it behind.
                if (Transform* plug = socket.tankSlot.Get())
                    for (const auto& child : plug->GetGameObject().Children())
                        me->GetWorld()->Destroy(child.get());
                socket.driller = nullptr;
            }
        }
    }
    if (PetrolHole* hole = me->petrolHole.Get())
        hole->Finish();
    me->GetWorld()->Destroy(&me->GetGameObject());
    co_await wait::EndOfFrame{};
}

// A truck destroyed while driven would otherwise leave the player switched off and the boundaries
// up. `player` is empty in the other phases, so nothing happens then.
void Driller::OnDestroy() {
    if (player)
        Exit();
}
