#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

class ActorDemandJobBase;
class ProductContainerBase;

/// A walking character (a worker or a customer). Every routine that concerns it runs on this component,
/// an allocator's transfer for it included, so stopping the actor's routines or destroying it ends them all.
class ActorBase : public platform::Component {
public:
    /// Receives the named triggers ("Walk", "Idle", ...); taken from the own object on creation.
    platform::Ref<platform::Animator> animator;
    /// Moves the character; taken from the own object on creation.
    platform::Ref<platform::NavMeshAgent> agent;
    /// What the character carries; taken from the own object on creation.
    platform::Ref<ProductContainerBase> container;
    /// The demand job being served; none while the actor is free.
    platform::Ref<ActorDemandJobBase> demandJob;

    void OnCreate() override { SetUp(); }
    /// Takes the animator, agent and container from the own object.
    virtual void SetUp();
    /// Starts `routine` on the actor, first stopping everything it runs when `stopAll`.
    virtual platform::RoutineHandle SetRoutine(platform::Routine routine, bool stopAll);
    /// Starts WalkCR on the actor, first stopping everything it runs when `stopAll`.
    virtual platform::RoutineHandle Walk(glm::vec3 target, std::string walkTrigger, std::string idleTrigger,
                                         bool stopAll);
    /// Walks until within 0.5 of `target` in the horizontal plane; an empty trigger is not set.
    virtual platform::Routine WalkCR(glm::vec3 target, std::string walkTrigger, std::string idleTrigger);

    /// Horizontal distance within which a walk has arrived.
    static constexpr float kArrival = 0.5f;

protected:
    /// The walk after its first end-of-frame wait: sets the destination and watches the distance.
    platform::Routine ArriveCR(glm::vec3 target, std::string walkTrigger, std::string idleTrigger);
    /// Sets `trigger` on the animator unless it is empty or there is no animator.
    void Trigger(const std::string& trigger);
};
