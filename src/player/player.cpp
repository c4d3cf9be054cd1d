/*
 * Walks the player from the joystick and, when asked, keeps its position between runs. OnCreate
 * publishes the object through Lazy, where the static queries find it, and OnFirstEnable caches
 * the animator and body. Each update adjusts the speed, turns the heading, steps forward and sets
 * the facing last, so a step follows the facing left by the frame before.
 */
#include "player/player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "frame/lazy.h"
#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/media/joystick.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/player_position.h"
#include "products/product_container_base.h"
#include "products/trigger_bodies.h"

using platform::Animator;

glm::vec3 Player::permanetPosition() {
    platform::Process* process = GetProcess();
    return process ? player::ReadStoredPosition(*process, kDefaultStoredPosition) : kDefaultStoredPosition;
}

void Player::setPermanetPosition(glm::vec3 position) {
    if (platform::Process* process = GetProcess())
        player::StorePosition(*process, position);
}

glm::vec2 Player::JoystickDirection() const {
    const platform::Joystick* stick = joystick.Get();
    return stick ? stick->Direction() : glm::vec2(0.0f);
}

bool Player::JoystickAtRest() const {
    const glm::vec2 direction = JoystickDirection();
    // Compares squared lengths, which avoids a square root; the limit of 1e-10 means a length of
    // 0.00001.
    return glm::dot(direction, direction) < kStickDeadZoneSquared;
}

Player* Player::OfBody(platform::Collider& contact) {
    platform::GameObject* body = products::detail::TaggedBodyOf(contact, "Player");
    return body ? body->GetComponent<Player>() : nullptr;
}

bool Player::RegisteredPlayerStandsStill(const platform::Component& asker) {
    const Player* registered = Lazy::Of(asker).player.Get();
    return !registered || registered->JoystickAtRest();
}

float Player::TurnToward(float heading, glm::vec2 direction, float deltaTime) {
    const float target = platform::Atan2Deg(direction.y, direction.x);
    // Covers part of the shortest turn: from heading 0 to a stick pointing up (90), a 0.02 s frame
    // gives a factor of 0.3 and returns 27. The clamp keeps frames longer than 1/15 s from turning
    // past the target.
    return heading + platform::DeltaAngle(heading, target) * std::clamp(deltaTime * 15.0f, 0.0f, 1.0f);
}

void Player::SetFacing(float heading) {
    const platform::Transform* camera = Lazy::Of(*this).mainCameraTransform.Get();
    const float cameraYaw = camera ? camera->EulerAngles().y : 0.0f;
    // With the stick up (heading 90) and a camera yaw of 30, the yaw is 30, so the player faces
    // the way the camera looks.
    GetTransform().SetLocalEulerAngles({0.0f, 90.0f - heading + cameraYaw, 0.0f});
}

void Player::OnCreate() {
    Lazy::Of(*this).player = this;
}

void Player::OnFirstEnable() {
    animator = GetComponent<Animator>();
    rbody = GetComponent<platform::Rigidbody>();
    if (permanentPosition)
        GetTransform().SetPosition(permanetPosition());
}

void Player::OnAppFocus(bool focused) {
    if (!focused && permanentPosition)
        setPermanetPosition(GetTransform().Position());
}

void Player::OnUpdate() {
    if (!joystick)
        return;
    const float deltaTime = static_cast<float>(GetWorld()->GetClock().DeltaTime());
    Animator* animation = animator.Get();
    if (JoystickAtRest()) {
        // Only the speed runs down here, without a step; pushing the stick again soon resumes from
        // what is left.
        currentSpeed = std::clamp(currentSpeed - acceleration * deltaTime, 0.0f, speed);
        if (animation)
            animation->SetFloat("Speed", 0.0f);
    } else {
        currentSpeed = std::clamp(currentSpeed + acceleration * deltaTime, 0.0f, speed);
        angle = TurnToward(angle, JoystickDirection(), deltaTime);
        GetTransform().SetPosition(GetTransform().Position() +
                                   GetTransform().Forward() * (currentSpeed * deltaTime));
        if (animation)
            animation->SetFloat("Speed", 1.0f);
    }
    // Also runs at rest, so the facing keeps following the camera's yaw.
    SetFacing(angle);
}

void Player::SetStackState(ProductContainerBase* container) {
    Animator* animation = animator.Get();
    if (!animation)
        return;
    // A null container counts as empty and switches the pose off.
    const bool carrying = container && container->ProductCount() > 0;
    animation->SetLayerWeight(1, carrying ? 1.0f : 0.0f);
}
