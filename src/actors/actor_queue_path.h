#pragma once

#include <glm/vec3.hpp>

#include "actors/actor_queue.h"
#include "platform/core/handle.h"

namespace platform {
class SplinePath;
}

/// A queue along the path drawn on its object, head at the path's start, continuing straight past its
/// end; slots are `actorDistance` apart along the path and scattered a little.
class ActorQueuePath : public ActorQueue {
public:
    /// Spacing of the slots along the path.
    float actorDistance = 1.0f;
    /// Half-widths of the scatter added to each slot in x and z.
    glm::vec3 randomness{0.0f};
    /// The path on the same object, taken when first enabled.
    platform::Ref<platform::SplinePath> path;

    void OnFirstEnable() override { SetUp(); }
    /// Takes the path from the own object.
    virtual void SetUp();

protected:
    glm::vec3 GatheringPoint(int settled) override;
    glm::vec3 SlotPoint(int index) override;
    platform::Tween TurnSettled(ActorBase& actor, int index) override;

private:
    /// Where the line stands `index` slots past the last one the path holds.
    glm::vec3 Overflow(int index, float length) const;
};
