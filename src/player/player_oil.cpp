/*
 * Drives the walking player: OnUpdate turns joystick input into a speed, a step along the facing
 * and a heading, while a joystick gate decides whether input counts. OnCreate publishes the object
 * through Lazy; OnFirstEnable then caches its components, places it by the paid harbour sites and
 * ties the gate to camera flights. Deactivate and Activate work the same gate together with
 * collider, body and mesh. The carried container links the parts: its product count selects the
 * stiff turn, and its sequencer receives the capacity upgrade.
 */
#include "player/player_oil.h"

#include <algorithm>
#include <cmath>

#include "frame/camera_focus_service.h"
#include "frame/lazy.h"
#include "platform/animation/animator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/joystick.h"
#include "platform/media/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/guide_arrow.h"
#include "player/player_position.h"
#include "products/product_container.h"
#include "products/product_container_sequencer_base.h"

using namespace platform;

namespace {

constexpr int kUpgradeLevels = 3;
// Indexed by level minus one, so level 3 reads the last entry, 10. A new level needs an entry in
// both tables and a higher kUpgradeLevels.
constexpr int kCapacityByLevel[kUpgradeLevels] = {6, 8, 10};
// Five units per second raised by 20, 30 and 50 percent.
constexpr float kSpeedByLevel[kUpgradeLevels] = {6.0f, 6.5f, 7.5f};

bool IsUpgradeLevel(int level) {
    return level >= 1 && level <= kUpgradeLevels;
}

}  // namespace

glm::vec3 PlayerOil::permanetPosition() {
    Process* process = GetProcess();
    return process ? player::ReadStoredPosition(*process, initialPos) : initialPos;
}

void PlayerOil::SetCapacity(int level) {
    if (!IsUpgradeLevel(level))
        return;
    ProductContainer* container = CarriedContainer();
    // Without a container or a sequencer the call changes nothing, and the level is not kept for a
    // later try.
    if (ProductContainerSequencerBase* sequencer = container ? container->Sequencer() : nullptr)
        sequencer->SetCapacity(kCapacityByLevel[level - 1]);
}

void PlayerOil::SetSpeed(int level) {
    // Moves just the ceiling: currentSpeed is untouched here, and OnUpdate clamps it to the new
    // value, so a higher top speed still has to be reached by accelerating.
    if (IsUpgradeLevel(level))
        speed = kSpeedByLevel[level - 1];
}

Transform& PlayerOil::GetHandTransform() {
    Transform* hand = handTransform.Get();
    return hand ? *hand : GetTransform();
}

void PlayerOil::SetArrowTarget(Transform* target) {
    GameObject* arrowObject = arrow.Get();
    if (GuideArrow* guide = arrowObject ? arrowObject->GetComponent<GuideArrow>() : nullptr)
        guide->SetTarget(target);
}

void PlayerOil::EnableJoystick() {
    isJoystickEnabled = true;
}

void PlayerOil::DisableJoystick() {
    isJoystickEnabled = false;
}

void PlayerOil::Deactivate() {
    StopAllRoutines();
    DisableJoystick();
    if (auto* capsule = GetComponent<CapsuleCollider>())
        capsule->SetEnabled(false);
    // rbody is filled in OnFirstEnable; the search covers a call that comes earlier.
    if (Rigidbody* body = rbody ? rbody.Get() : GetComponent<Rigidbody>())
        body->isKinematic = true;
    if (auto* mesh = GetComponentInChildren<SkinnedMeshRenderer>(true))
        mesh->SetEnabled(false);
}

void PlayerOil::Activate() {
    EnableJoystick();
    if (auto* capsule = GetComponent<CapsuleCollider>())
        capsule->SetEnabled(true);
    if (Rigidbody* body = rbody ? rbody.Get() : GetComponent<Rigidbody>())
        body->isKinematic = false;
    if (auto* mesh = GetComponentInChildren<SkinnedMeshRenderer>(true))
        mesh->SetEnabled(true);
}

void PlayerOil::OnCreate() {
    Lazy& lazy = Lazy::Of(*this);
    lazy.player = this;
    lazy.playerOil = this;
    // A joystick assigned beforehand wins over the search.
    if (!joystick) {
        if (World* world = GetWorld())
            joystick = world->FindObjectOfType<Joystick>(true);
    }
}

void PlayerOil::OnFirstEnable() {
    animator = GetComponent<Animator>();
    rbody = GetComponent<Rigidbody>();
    Container = GetComponent<ProductContainer>();
    GetTransform().SetPosition(StartPosition());

    // Held as handles: a destroyed player must never be reached from a flight that outlives it.
    const Ref<PlayerOil> self = this;
    CameraFocusService& focus = CameraFocusService::Of(GetWorld()->GetProcess());
    mTransitionStarted = focus.OnTransitionStarted().Connect([self] {
        if (PlayerOil* player = self.Get())
            player->DisableJoystick();
    });
    mTransitionFinished = focus.OnTransitionFinished().Connect([self] {
        if (PlayerOil* player = self.Get())
            player->EnableJoystick();
    });
}

void PlayerOil::OnUpdate() {
    const float deltaTime = static_cast<float>(GetWorld()->GetClock().DeltaTime());
    Animator* animation = animator.Get();

    // Only the walking below moves the player; the body never drifts on its own.
    if (Rigidbody* body = rbody.Get())
        body->velocity = glm::vec3(0.0f);

    // A closed gate takes the same path as a released stick. With an acceleration of 10, a speed
    // of 6 falls to 4 after 0.2 seconds, and walking resumes from 4.
    if (JoystickAtRest() || !isJoystickEnabled) {
        // No sliding: the speed runs down while the player stands, so a quick restart keeps some of it.
        currentSpeed = std::clamp(currentSpeed - acceleration * deltaTime, 0.0f, speed);
        if (animation)
            animation->SetFloat("Speed", 0.0f);
    } else {
        const glm::vec2 direction = JoystickDirection();
        currentSpeed = std::clamp(currentSpeed + acceleration * deltaTime, 0.0f, speed);
        // The step uses the facing from before this frame's turn, since SetFacing runs last; a new
        // heading shows in the path one frame later.
        GetTransform().SetPosition(GetTransform().Position() +
                                   GetTransform().Forward() * (currentSpeed * deltaTime));
        if (animation)
            animation->SetFloat("Speed", 1.0f);
        if (!IsCarrying()) {
            mAngle = TurnToward(mAngle, direction, deltaTime);
        } else {
            // A loaded player turns by a fixed step and lets small corrections be, so the stack does not
            // wobble; the wanted turn is kept for the stack's sway.
            lerpChangeAngle = TurnToward(mAngle, direction, deltaTime) - mAngle;
            // With the default step of 2, a wanted turn of 10 degrees adds 2, one of -10 subtracts
            // 2, and one of exactly 4 changes nothing.
            if (std::fabs(lerpChangeAngle) > kLoadedTurnDeadZone)
                mAngle += lerpChangeAngle >= 0.0f ? angleChangeInFrame : -angleChangeInFrame;
        }
    }
    SetFacing(mAngle);
}

glm::vec3 PlayerOil::StartPosition() const {
    Process* process = GetProcess();
    if (!process)
        return initialPos;
    // A stored -1 (never visited) or any other non-zero remaining price means the site is not paid yet.
    const PreferencesStore& prefs = process->Prefs();
    // Counts the sites whose stored price is exactly 0: prices of 0 and 250 give 1 and so
    // midPosition, whichever of the two sites was paid.
    const int paid = (prefs.GetInt(kBarrelGeneratorMoneyKey, -1) == 0 ? 1 : 0) +
                     (prefs.GetInt(kProductionLineMoneyKey, -1) == 0 ? 1 : 0);
    switch (paid) {
        case 0:
            return initialPos;
        case 1:
            return midPosition;
        default:
            return forkliftSidePosition;
    }
}

ProductContainer* PlayerOil::CarriedContainer() {
    // Searches again as long as nothing is cached, so callers need not wait for OnFirstEnable.
    if (!Container)
        Container = GetComponent<ProductContainer>();
    return Container.Get();
}

bool PlayerOil::IsCarrying() {
    const ProductContainer* container = CarriedContainer();
    return container && container->ProductCount() > 0;
}
