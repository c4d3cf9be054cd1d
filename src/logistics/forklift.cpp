/*
 * Runs a vehicle that is either parked or moving. Touching the player's body calls Enter, which
 * seats the player and starts driving; Land undoes this and puts the player down. While the state
 * is Moving, each physics step passes through Drive, which turns stick, gear and stored level into
 * velocity and turn rate on the body. The level lives in the preferences and is clamped on every
 * read and write. OnFirstEnable must run first, because it fills the handling lists and finds the
 * body, joystick and exit button.
 */
#include "logistics/forklift.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "actors/oil_shop.h"
#include "frame/ad_service.h"
#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/math.h"
#include "platform/media/haptics.h"
#include "platform/media/joystick.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/store/preferences_store.h"
#include "player/player_oil.h"
#include "products/carry_product_sequencer.h"

using namespace platform;

namespace {

/// An angle brought into (-180, 180].
float Wrap(float degrees) {
    const float wrapped = WrapAngle(degrees);
    // A wrapped 270 becomes -90, so differences of angles take the shorter way round.
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

/// The list's entry for `level`, or the last one (0 for an empty list).
float PerLevel(const std::vector<float>& values, int32_t level) {
    if (values.empty())
        return 0.0f;
    // Only the upper end is bounded, so `level` must not be negative. With three entries, level 5
    // would read entry 2.
    return values[static_cast<size_t>(std::min<int32_t>(level, static_cast<int32_t>(values.size()) - 1))];
}

}  // namespace

int32_t Forklift::ClampLevel(int32_t value, const char* what) {
    if (value >= 0 && value <= kMaxLevel)
        return value;
    const int32_t clamped = std::clamp(value, 0, kMaxLevel);
    // One flag serves both stored and asked values, so the first bad level of either kind silences
    // later warnings.
    if (!mReportedLevel) {
        mReportedLevel = true;
        GetLog().Warning(fmt::format("[TARN] {} \"{}\" {} is outside 0 to {}; level {} is used", what,
                                     kLevelKey, value, kMaxLevel, clamped));
    }
    return clamped;
}

// Reads the preferences on each call, so a newly stored level affects Drive from its next step.
// Without a process the level is 0.
int32_t Forklift::level() {
    Process* process = GetProcess();
    return process ? ClampLevel(process->Prefs().GetInt(kLevelKey), "Stored") : 0;
}

void Forklift::SetStoredLevel(int32_t value) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kLevelKey, ClampLevel(value, "Asked"));
}

bool Forklift::IsForkliftEntered() const {
    Process* process = GetProcess();
    return process && process->Prefs().GetInt(kEnteredKey) == 1;
}

void Forklift::SetForkliftEntered(bool entered) const {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kEnteredKey, entered ? 1 : 0);
}

void Forklift::SetLevel(int value) {
    const int32_t applied = ClampLevel(value, "Asked");
    SetStoredLevel(applied);
    if (auto* forks = GetComponentInChildren<CarryProductSequencer>(true))
        forks->SetCapacity(applied + 1);
    GetLog().Info(fmt::format("forklift Level {}", applied));
    for (size_t i = 0; i < upgradeBodies.size(); ++i) {
        // Index and level must match: level 1 shows body 1 and hides 0 and 2. A level beyond the
        // list hides them all.
        if (GameObject* body = upgradeBodies[i].Get())
            body->SetActive(static_cast<int32_t>(i) == applied);
    }
}

void Forklift::OnFirstEnable() {
    // These lists are indexed by level. Until they are filled PerLevel returns 0, and any values
    // set earlier are replaced here.
    maxSpeeds = {7.0f, 9.0f, 11.0f};
    accelerations = {1.5f, 2.25f, 3.0f};
    angularAccelerations = {0.05f, 0.08f, 0.13f};

    rBody = GetComponent<Rigidbody>();
    // The player is known from here on even though nobody is driving, which is why Land checks the
    // state as well as this handle.
    player = Lazy::Of(*this).playerOil;
    shop = GetComponentInParent<OilShop>();
    if (World* world = GetWorld()) {
        mJoystick = world->FindObjectOfType<Joystick>(true);
        exitButton = world->Find(kExitButtonName);
    }
    if (GameObject* button = exitButton.Get())
        button->SetActive(false);
    else
        GetLog().Error(
            fmt::format("[TARN] Forklift '{}': the scene has no object named \"{}\"; it cannot be left "
                        "by tapping",
                        GetGameObject().Name(), kExitButtonName));
    forward = true;

    if (IsForkliftEntered()) {
        if (ParticleEffect* aura = forkliftAura.Get())
            aura->GetGameObject().SetActive(false);
    }
    // Applies the stored level to forks and bodies. SetLevel also writes it back, so a stored
    // value out of range is replaced by the clamped one.
    SetLevel(level());
}

void Forklift::OnCollisionEnter(Collider& other) {
    Player* touching = Player::OfBody(other);
    // Only the player's own character climbs in; a tagged crate or another character does not.
    if (!touching || !touching->GetType().IsA(TypeOf<PlayerOil>()))
        return;
    // The type check above is what makes this downcast valid.
    Enter(static_cast<PlayerOil&>(*touching));
}

void Forklift::Enter(PlayerOil& driver) {
    PlayHaptic(*this, HapticKind::Medium);
    GameManager* manager = Lazy::Of(*this).gameManager.Get();
    VirtualCamera* camera = manager ? manager->forkliftVCAM.Get() : nullptr;
    if (camera)
        camera->GetGameObject().SetActive(true);
    // The stored flag makes this a one-time step; later sessions hide the aura in OnFirstEnable.
    if (!IsForkliftEntered()) {
        SetForkliftEntered(true);
        if (ParticleEffect* aura = forkliftAura.Get())
            aura->GetGameObject().SetActive(false);
    }
    SetBoundaries(true);

    player = &driver;
    // As a child of the forklift, the player is carried along while driving; Land detaches the
    // player again.
    driver.GetTransform().SetParent(&GetTransform());
    if (GameObject* seated = drivingPlayer.Get())
        seated->SetActive(true);
    PlaySound(carStartSound);
    driver.Deactivate();
    if (Process* process = GetProcess())
        AdService::Of(*process).showInterstitial(InterstitialPlacement::ForkliftEnterExit);
    // The interstitial may have answered inside the call: look everything up again.
    if (camera = manager ? manager->forkliftVCAM.Get() : nullptr; camera)
        camera->follow = &GetTransform();
    // Set after the interstitial call, so a Land arriving inside that call still finds the
    // forklift parked and returns.
    state = States::Moving;
    ShowExitButton(true);
    forward = true;
}

void Forklift::Land() {
    // Two exit taps in one frame: the second finds the forklift parked and nobody to put down.
    PlayerOil* driver = player.Get();
    if (state != States::Moving || !driver)
        return;
    PlayHaptic(*this, HapticKind::Light);
    if (GameObject* seated = drivingPlayer.Get())
        seated->SetActive(false);
    SetBoundaries(false);
    PlaySound(carStopSound);
    // Parked before the interstitial below, so a second Land made during that call stops at the
    // first check.
    state = States::Parked;
    ShowExitButton(false);
    // Drive no longer runs once parked, so the remaining motion has to be cleared here.
    if (Rigidbody* body = rBody.Get()) {
        body->velocity = glm::vec3(0.0f);
        body->angularVelocity = glm::vec3(0.0f);
    }

    driver->GetTransform().SetParent(nullptr);
    driver->Activate();
    if (Process* process = GetProcess())
        AdService::Of(*process).showInterstitial(InterstitialPlacement::ForkliftEnterExit);
    // Fetched again because the player may have changed or gone during the interstitial.
    driver = player.Get();
    if (GameManager* manager = Lazy::Of(*this).gameManager.Get()) {
        if (VirtualCamera* camera = manager->forkliftVCAM.Get(); camera && driver)
            camera->follow = &driver->GetTransform();
    }
    if (driver) {
        const Transform* exit = exitPosition.Get();
        // Without an exit point the player is put down at the forklift's own x and z.
        const glm::vec3 at = exit ? exit->Position() : GetTransform().Position();
        const glm::vec3 landed{at.x, kLandHeight, at.z};
        driver->GetTransform().SetPosition(landed);
        if (auto* body = driver->GetComponent<Rigidbody>())
            body->MovePosition(landed);
    }
    // Cleared last, since the steps above still look the driver up through this handle.
    player = nullptr;
}

void Forklift::OnGearChangeButtonClicked() {
    // Just the flag flips; currentSpeed then eases through zero. At level 0, full forward 7 heads
    // for -5.
    forward = !forward;
}

void Forklift::OnPhysicsStep() {
    if (state != States::Moving)
        return;
    if (World* world = GetWorld())
        Drive(static_cast<float>(world->GetClock().DeltaTime()));
}

// Eases the speed, then the turn rate, then the body's velocity. The stick angle is smoothed too,
// closing about 6% of its gap in a 0.02 s step.
void Forklift::Drive(float dt) {
    Rigidbody* body = rBody.Get();
    if (!body)
        return;
    const int32_t current = level();
    const Joystick* stick = mJoystick.Get();
    const glm::vec2 d = stick ? stick->Direction() : glm::vec2(0.0f);
    const bool idle = d.x * d.x + d.y * d.y < kIdleStick;

    // Speed toward the gear's target.
    const float top = PerLevel(maxSpeeds, current);
    // The target has no sign here; the gear adds it in the Lerp below.
    speed = idle ? 0.0f : (forward ? top : maxBackSpeed);
    // A released stick switches to the braking rate. In a 0.02 s step at level 0, pulling away
    // closes 3% of the gap (0 to 0.21 toward 7), while braking sheds 16% of the speed.
    const float rate = speed != 0.0f ? PerLevel(accelerations, current) : deceleration;
    currentSpeed = Lerp(currentSpeed, forward ? speed : -speed, dt * rate);

    // Steering toward the stick's direction as the camera sees it.
    angle += Wrap(Atan2Deg(d.y, d.x) - angle) * std::clamp(dt * 3.0f, 0.0f, 1.0f);
    const bool steering = forward ? currentSpeed > top / 3.0f : currentSpeed < speed / 3.5f;
    if (steering) {
        const float cameraYaw = [&] {
            const Transform* camera = Lazy::Of(*this).mainCameraTransform.Get();
            return camera ? QuatToEuler(camera->Rotation()).y : 0.0f;
        }();
        // With the stick fully up the angle is 90, so forward gear aims the nose along the
        // camera's yaw. In reverse the sum is -180: the nose points away and the forklift backs
        // toward the stick's direction.
        const float heading = forward ? 90.0f : -90.0f;
        const float error = Wrap(heading - angle + cameraYaw - body->Yaw());
        // Scaled by the stick's length, so a slight push turns gently and a released stick gives
        // no turn.
        body->angularVelocity = {0.0f, error * glm::length(d) * PerLevel(angularAccelerations, current),
                                 0.0f};
    } else {
        const float t = std::clamp(dt, 0.0f, 1.0f);
        // The turn rate fades by the fraction dt, about 2% in a 0.02 s step. The clamp keeps a
        // long step from reversing the spin.
        body->angularVelocity += (glm::vec3(0.0f) - body->angularVelocity) * t;
    }

    // Upright, and pushed along its own forward axis.
    body->MoveRotation(EulerToQuat({0.0f, body->Yaw(), 0.0f}));
    const glm::vec3 forwardAxis = Heading(body->Yaw());
    // A tenth of the difference is taken per physics step whatever dt is, so sideways drift fades
    // over several steps and the response depends on the step rate.
    body->velocity += (forwardAxis * currentSpeed - body->velocity) * 0.1f;
}

void Forklift::ShowExitButton(bool shown) {
    if (GameObject* button = exitButton.Get())
        button->SetActive(shown);
}

void Forklift::SetBoundaries(bool on) {
    // The shop is optional: without one, driving still works and the absence is logged once.
    if (OilShop* oilShop = shop.Get()) {
        if (GameObject* boundaries = oilShop->boundaries.Get())
            boundaries->SetActive(on);
        return;
    }
    if (!mReportedNoShop) {
        mReportedNoShop = true;
        GetLog().Info(fmt::format("[TARN] Forklift '{}' is under no OilShop; no boundaries are switched",
                                  GetGameObject().Name()));
    }
}

void Forklift::PlaySound(const std::string& clip) {
    // An empty clip name means no sound is set, and nothing is played.
    if (TarnAudioSource* source = Lazy::Of(*this).tarnAudioSource.Get(); source && !clip.empty())
        source->PlayOneShot(clip);
}
