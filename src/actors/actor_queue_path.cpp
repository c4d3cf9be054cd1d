/*
 * Lays the slots of a queue along a curve instead of a straight line. The inherited re-sort asks
 * for the gathering point, then the slots, then the turns; the overrides here turn an index into a
 * distance, index times `actorDistance`, and read the position or heading at that distance. Where
 * the distance exceeds the path's length, points continue in steps of `arangeOffset`. Without a
 * path, all three fall back to the straight queue.
 */
#include "actors/actor_queue_path.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/random.h"
#include "platform/navigation/spline_path.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "products/jobs/actor_base.h"

using namespace platform;

namespace {

/// Heading about the vertical axis, degrees in [0, 360).
float Heading(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Forward along +z gives 0, along +x 90, and along -x -90, which becomes 270. Yaw turns such a
    // heading back into a rotation.
    float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

/// Nearest integer, exact halves to the even one.
float RoundHalfEven(float value) {
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f)
        return lower + 1.0f;
    if (fraction < 0.5f)
        return lower;
    // 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

}  // namespace

void ActorQueuePath::SetUp() {
    path = GetComponent<SplinePath>();
}

glm::vec3 ActorQueuePath::Overflow(int index, float length) const {
    const SplinePath& line = *path;
    // `index` counts from the head of the line. With length 10 and spacing 3, `held` is 3, so
    // index 4 stands one step past the end. The path must exist and the spacing must not be 0.
    const float held = RoundHalfEven(length / actorDistance);
    return line.PointAtDistance(length) + arangeOffset * (static_cast<float>(index) - held);
}

glm::vec3 ActorQueuePath::GatheringPoint(int settled) {
    const SplinePath* line = path.Get();
    if (!line)
        return ActorQueue::GatheringPoint(settled);
    const float length = line->Length();
    const float along = actorDistance * static_cast<float>(settled);
    glm::vec3 point;
    if (length < along) {
        // The settled ones already reach past the end: the line goes on straight along the final heading.
        arangeOffset = Yaw(Heading(line->RotationAtDistance(length))) * glm::vec3(0.0f, 0.0f, actorDistance);
        point = Overflow(settled, length);
    } else {
        point = line->PointAtDistance(along);
    }
    point.y = 0.0f;
    return point;
}

glm::vec3 ActorQueuePath::SlotPoint(int index) {
    const SplinePath* line = path.Get();
    if (!line)
        return ActorQueue::SlotPoint(index);
    const float length = line->Length();
    const float along = actorDistance * static_cast<float>(index);
    glm::vec3 slot = length < along ? Overflow(index, length) : line->PointAtDistance(along);
    // The scatter is drawn anew on each call, so a re-sort can shift the slot of an actor that
    // kept its index.
    if (Process* process = GetProcess()) {
        Random& random = process->GetRandom();
        slot.x += random.Range(-randomness.x, randomness.x);
        slot.z += random.Range(-randomness.z, randomness.z);
    }
    slot.y = 0.0f;
    return slot;
}

Tween ActorQueuePath::TurnSettled(ActorBase& actor, int index) {
    const SplinePath* line = path.Get();
    if (!line)
        return ActorQueue::TurnSettled(actor, index);
    // Facing back along the path, towards its start; past the end, the end's heading.
    const float heading = Heading(line->RotationAtDistance(actorDistance * static_cast<float>(index)));
    // Where the path heads along +x, 90 degrees, the actor turns to 270 and faces -x.
    return TweenRotate(actor.GetTransform(), Yaw(heading + 180.0f), kTurnSeconds);
}
