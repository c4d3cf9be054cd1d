#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/tweens/tween.h"

class ActorBase;

/// A line of actors in evenly spaced slots along `arangeOffset`, head first. Newcomers gather behind the
/// settled ones and are ranked by how close they are; every change re-sorts the line. The queue moves the
/// actors itself, with routines that run on the queue.
class ActorQueue : public platform::Component {
public:
    /// Most actors `available` reports room for; -1 is unlimited.
    int32_t capacity = 1;
    /// Step from one slot to the next, in the queue's local space.
    glm::vec3 arangeOffset{0.0f};
    /// The line, head first.
    std::vector<platform::Ref<ActorBase>> actors;
    /// The running re-sort.
    platform::RoutineHandle reorderRoutine;
    /// The move routine of each actor still on its way to its slot.
    std::vector<std::pair<platform::Ref<ActorBase>, platform::RoutineHandle>> actorRoutines;
    /// Whether each actor has reached its slot and turned.
    std::vector<std::pair<platform::Ref<ActorBase>, bool>> actorStates;
    /// The last animator trigger the queue set on each actor.
    std::vector<std::pair<platform::Ref<ActorBase>, std::string>> actorAnimatorTrigger;

    /// Whether there is room by `capacity`.
    bool available() const;
    /// Puts the actor at the end of the line and re-sorts; an actor already queued is ignored with a
    /// warning. Does not test `capacity`.
    virtual void Add(ActorBase* actor);
    /// Takes the head out of the line and re-sorts; null when the line is empty.
    virtual ActorBase* Pull();
    /// With `force`, whether anybody is queued; otherwise whether the head has settled.
    virtual bool CanPull(bool force);
    /// Stops every move and the running re-sort, then starts a new re-sort.
    virtual void Reorder();
    /// Sends the newcomers to the gathering point one per frame, ranks them, and moves everyone to a slot.
    virtual platform::Routine ReorderCR();
    /// Walks the actor to `target`, then turns it towards the head and marks it settled.
    virtual platform::Routine MoveReorderedactor(ActorBase* actor, glm::vec3 target);

    /// Stops the actor's move routine, if it has one.
    void StopActor(ActorBase* actor);
    /// Sets `trigger` on the actor's animator unless it was the last one set.
    void SetactorAnim(ActorBase* actor, const std::string& trigger);

    /// Horizontal distance within which an actor has reached its slot.
    static constexpr float kArrival = 0.4f;
    /// Seconds of the turn towards the head.
    static constexpr double kTurnSeconds = 0.1;

protected:
    /// Where newcomers gather when `settled` actors hold the front slots.
    virtual glm::vec3 GatheringPoint(int settled);
    /// The world position of slot `index`, height 0.
    virtual glm::vec3 SlotPoint(int index);
    /// Turns a settled actor at `index` towards the head.
    virtual platform::Tween TurnSettled(ActorBase& actor, int index);

    /// Forgets actors that were destroyed.
    void DropDeadActors();

private:
    bool Settled(const ActorBase* actor) const;
    void SetSettled(const ActorBase* actor, bool settled);
    void Forget(const ActorBase* actor);

    // Reused by every re-sort so that ranking allocates nothing once they have grown.
    std::vector<platform::Ref<ActorBase>> mSettled;
    std::vector<std::pair<float, platform::Ref<ActorBase>>> mMoving;
};
