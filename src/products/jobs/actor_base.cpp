/*
 * Runs a character's walks as routines on the component itself. Walk starts WalkCR, which waits a
 * frame and hands over to ArriveCR; that one sends the navigation agent off and then polls the
 * horizontal distance once a frame until the goal is near. SetUp must have found the agent first,
 * or the walk ends with a warning.
 */
#include "products/jobs/actor_base.h"

#include <utility>

#include <fmt/format.h>

#include "extensions/vector_extensions.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "products/product_container_base.h"

using namespace platform;

void ActorBase::SetUp() {
    animator = GetComponent<Animator>();
    agent = GetComponent<NavMeshAgent>();
    container = GetComponent<ProductContainerBase>();
}

RoutineHandle ActorBase::SetRoutine(Routine routine, bool stopAll) {
    // Stopping has to come before the start; afterwards it would end the new routine as well.
    if (stopAll)
        StopAllRoutines();
    return StartRoutine(std::move(routine));
}

RoutineHandle ActorBase::Walk(glm::vec3 target, std::string walkTrigger, std::string idleTrigger,
                              bool stopAll) {
    if (stopAll)
        StopAllRoutines();
    return StartRoutine(WalkCR(target, std::move(walkTrigger), std::move(idleTrigger)));
}

Routine ActorBase::WalkCR(glm::vec3 target, std::string walkTrigger, std::string idleTrigger) {
    co_await wait::EndOfFrame{};
    co_await ArriveCR(target, std::move(walkTrigger), std::move(idleTrigger));
}

void ActorBase::Trigger(const std::string& trigger) {
    if (Animator* body = animator.Get(); body && !trigger.empty())
        body->SetTrigger(trigger);
}

Routine ActorBase::ArriveCR(glm::vec3 target, std::string walkTrigger, std::string idleTrigger) {
    Trigger(walkTrigger);
    // The plain pointer is used only before the first wait below, so it needs no second check.
    NavMeshAgent* legs = agent.Get();
    if (!legs) {
        // Nothing could ever bring it there; a walk that never ends would hold its caller for ever.
        GetLog().Warning(
            fmt::format("[TARN] actor '{}' has no navigation agent to walk with", GetGameObject().Name()));
        co_return;
    }
    glm::vec3 goal = target;
    if (legs->SetDestination(target)) {
        // Arrival is judged against where the surface lets the agent end, so a target off the walkable
        // surface still ends the walk.
        goal = legs->Destination();
        // For a target at x 10, z 3 and an agent that ends at x 10, z 2, the distance is 1.0,
        // above 0.5, so this warns; a shift of 0.3 stays silent.
        if (VectorExtensions::DistanceXZ(goal, target) > kArrival) {
            GetLog().Warning(
                fmt::format("[TARN] actor '{}' walks to ({}, {}) instead of ({}, {}): the surface "
                            "moved its destination",
                            GetGameObject().Name(), goal.x, goal.z, target.x, target.z));
        }
    }
    // The wait comes before the test, so at least one frame lies between the walk and idle
    // triggers even when the actor already stands at the goal.
    do {
        co_await wait::EndOfFrame{};
    } while (VectorExtensions::DistanceXZ(GetTransform().Position(), goal) > kArrival);
    Trigger(idleTrigger);
    co_await wait::EndOfFrame{};
}
