/*
 * Keeps an arrow on the player, turned towards a target and coloured by how much of the starting
 * distance is left. The setters only store state; a routine begun on first enable calls Follow
 * after each physics step, and that call shows, hides, places, turns and colours the arrow.
 */
#include "presentation/arrow.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"

using namespace platform;

namespace {

constexpr Colour kNear{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Colour kFar{1.0f, 0.0f, 0.0f, 1.0f};
/// A target set where the arrow stands is reached already.
constexpr float kNoDistance = 1e-6f;

float DistanceXZ(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void Arrow::SetTarget(Transform* newTarget) {
    target = newTarget;
    targetSet = newTarget != nullptr;
    initialDistance = newTarget ? DistanceXZ(GetTransform().Position(), newTarget->Position()) : 0.0f;
}

void Arrow::ClearTarget() {
    target = nullptr;
    targetSet = false;
}

void Arrow::OnFirstEnable() {
    GetTransform().SetParent(nullptr, true);
    StartRoutine(FollowCR());
}

Routine Arrow::FollowCR() {
    while (true) {
        co_await wait::PhysicsStep{};
        Follow();
    }
}

void Arrow::Follow() {
    SkinnedMeshRenderer* visual = renderer.Get();
    Transform* goal = target.Get();
    // A target that is gone leaves nothing to point at.
    if (targetSet && !goal)
        targetSet = false;
    if (!targetSet) {
        if (visual)
            visual->SetEnabled(false);
        return;
    }
    if (visual)
        visual->SetEnabled(true);
    Transform& self = GetTransform();
    if (Transform* feet = player.Get())
        self.SetPosition(feet->Position());
    const glm::vec3 from = self.Position();
    const glm::vec3 to = goal->Position();
    // With no horizontal offset there is no direction to face, so the arrow keeps its last
    // heading.
    if (DistanceXZ(from, to) > kNoDistance)
        self.LookAt(glm::vec3(to.x, from.y, to.z), true);
    // Share of the starting distance still left: for a target set 10 units away it is 0.5 at 5
    // units and stays 1 beyond 10. A start of about zero counts as arrived, which also avoids a
    // division by zero.
    const float factor = initialDistance <= kNoDistance
                             ? 0.0f
                             : std::clamp(DistanceXZ(from, to) / initialDistance, 0.0f, 1.0f);
    if (visual)
        visual->MainMaterial().colour = LerpHsv(kNear, kFar, factor);
}
