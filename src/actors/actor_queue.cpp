/*
 * Keeps a line of actors standing in slots and moves them whenever the line changes. Add and Pull
 * edit `actors`, then call Reorder, which stops the running moves and starts ReorderCR over. That
 * routine keeps settled actors in front in their order, ranks the others by the path they have
 * left, rebuilds `actors` and starts a MoveReorderedactor for each, which marks its actor settled
 * at the end. CanPull reads that mark for the head. The pair lists beside `actors` are keyed by
 * handle, and DropDeadActors prunes them before the head is read or a re-sort starts.
 */
#include "actors/actor_queue.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "extensions/nav_mesh_extensions.h"
#include "extensions/vector_extensions.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "products/jobs/actor_base.h"

using namespace platform;

namespace {

template <class V>
auto FindEntry(std::vector<std::pair<Ref<ActorBase>, V>>& entries, const ActorBase* actor) {
    return std::find_if(entries.begin(), entries.end(),
                        [actor](const auto& entry) { return entry.first.Get() == actor; });
}

template <class V>
void EraseEntry(std::vector<std::pair<Ref<ActorBase>, V>>& entries, const ActorBase* actor) {
    std::erase_if(entries, [actor](const auto& entry) { return entry.first.Get() == actor; });
}

}  // namespace

bool ActorQueue::available() const {
    // With `capacity` 3, two queued actors leave room and three do not; 0 never has room.
    return capacity == -1 || static_cast<int32_t>(actors.size()) < capacity;
}

bool ActorQueue::Settled(const ActorBase* actor) const {
    for (const auto& [who, settled] : actorStates) {
        if (who.Get() == actor)
            return settled;
    }
    // An actor without an entry counts as not settled.
    return false;
}

void ActorQueue::SetSettled(const ActorBase* actor, bool settled) {
    if (auto entry = FindEntry(actorStates, actor); entry != actorStates.end())
        entry->second = settled;
}

void ActorQueue::Forget(const ActorBase* actor) {
    EraseEntry(actorStates, actor);
    EraseEntry(actorAnimatorTrigger, actor);
}

// Searching the pair lists for null finds the entries of destroyed actors, because their handles
// resolve to null.
void ActorQueue::DropDeadActors() {
    std::erase_if(actors, [](const Ref<ActorBase>& actor) { return !actor; });
    // A dead actor's routines ended with it; its entries go.
    EraseEntry(actorRoutines, nullptr);
    EraseEntry(actorStates, nullptr);
    EraseEntry(actorAnimatorTrigger, nullptr);
}

void ActorQueue::Add(ActorBase* actor) {
    if (!actor)
        return;
    if (std::any_of(actors.begin(), actors.end(),
                    [actor](const Ref<ActorBase>& a) { return a.Get() == actor; })) {
        GetLog().Warning(fmt::format("[TARN] '{}' is already in queue '{}'; added once only",
                                     actor->GetGameObject().Name(), GetGameObject().Name()));
        return;
    }
    actors.emplace_back(actor);
    // Starts unsettled, so the re-sort ranks it by distance among the other newcomers; the place
    // at the end is only provisional.
    actorStates.emplace_back(actor, false);
    actorAnimatorTrigger.emplace_back(actor, std::string{});
    Reorder();
}

ActorBase* ActorQueue::Pull() {
    DropDeadActors();
    if (actors.empty())
        return nullptr;
    ActorBase* head = actors.front().Get();
    // Pull does not ask whether the head has settled, so it may leave in mid-walk; its move is
    // stopped before it is handed out.
    StopActor(head);
    actors.erase(actors.begin());
    Forget(head);
    Reorder();
    return head;
}

bool ActorQueue::CanPull(bool force) {
    DropDeadActors();
    if (actors.empty())
        return false;
    return force || Settled(actors.front().Get());
}

void ActorQueue::StopActor(ActorBase* actor) {
    auto entry = FindEntry(actorRoutines, actor);
    if (entry == actorRoutines.end())
        return;
    // Copied out first because erasing the entry invalidates the iterator.
    RoutineHandle routine = entry->second;
    actorRoutines.erase(entry);
    routine.Stop();
}

void ActorQueue::SetactorAnim(ActorBase* actor, const std::string& trigger) {
    if (!actor)
        return;
    auto entry = FindEntry(actorAnimatorTrigger, actor);
    if (entry == actorAnimatorTrigger.end()) {
        actorAnimatorTrigger.emplace_back(actor, std::string{});
        entry = actorAnimatorTrigger.end() - 1;
    }
    // A repeated "Walk" with no "Idle" between them stops here, so a move restarted by a re-sort
    // does not trigger the animation again.
    if (entry->second == trigger)
        return;
    entry->second = trigger;
    if (Animator* body = actor->animator.Get())
        body->SetTrigger(trigger);
}

void ActorQueue::Reorder() {
    DropDeadActors();
    while (!actorRoutines.empty())
        StopActor(actorRoutines.back().first.Get());
    actorRoutines.clear();
    // A re-sort may still be waiting on its newcomers; two at once would share `mSettled` and
    // `mMoving`.
    reorderRoutine.Stop();
    reorderRoutine = StartRoutine(ReorderCR());
}

glm::vec3 ActorQueue::GatheringPoint(int settled) {
    // Straight in world axes: the gathering point only has to lie behind the settled ones.
    const glm::vec3 origin = GetTransform().Position();
    // From (5, 2, 10) with a step of (0, 0, -1) and 3 settled actors this gives (5, 0, 7).
    return {origin.x + arangeOffset.x * static_cast<float>(settled), 0.0f,
            origin.z + arangeOffset.z * static_cast<float>(settled)};
}

glm::vec3 ActorQueue::SlotPoint(int index) {
    // Slot 0 is the queue's own position. Unlike in GatheringPoint, the step goes through the
    // object's transform, so the line turns with it.
    glm::vec3 slot =
        GetTransform().Position() + GetTransform().TransformVector(arangeOffset) * static_cast<float>(index);
    slot.y = 0.0f;
    return slot;
}

Tween ActorQueue::TurnSettled(ActorBase& actor, int) {
    Transform& body = actor.GetTransform();
    // Looks at a point one step nearer the head. The index does not matter on a straight line; the
    // path queue needs it.
    return TweenLookAt(body, body.Position() - GetTransform().TransformVector(arangeOffset), kTurnSeconds);
}

Routine ActorQueue::ReorderCR() {
    // Runs on the queue; the line cannot change under it, since every change restarts it.
    mSettled.clear();
    for (const Ref<ActorBase>& actor : actors) {
        if (actor && Settled(actor.Get()))
            mSettled.push_back(actor);
    }
    const glm::vec3 gathering = GatheringPoint(static_cast<int>(mSettled.size()));

    // Newcomers head for the gathering point, one per frame.
    mMoving.clear();
    for (size_t i = 0; i < actors.size(); ++i) {
        const Ref<ActorBase> actor = actors[i];
        if (!actor || Settled(actor.Get()))
            continue;
        mMoving.emplace_back(0.0f, actor);
        if (NavMeshAgent* legs = actor->agent.Get())
            legs->SetDestination(gathering);
        co_await wait::EndOfFrame{};
    }

    // Ranked by the way left, shortest first; ties keep their line order.
    for (auto& [distance, actor] : mMoving) {
        // Actors can be destroyed during the waits above, so each handle is tested again. One
        // without an agent gets the largest distance and ranks last.
        const NavMeshAgent* legs = actor ? actor->agent.Get() : nullptr;
        distance =
            legs ? NavMeshExtensions::GetPathRemainingDistance(*legs) : std::numeric_limits<float>::max();
    }
    std::stable_sort(mMoving.begin(), mMoving.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });

    // Settled A and B with newcomers C, 6 units away, and D, 4 units away, become A, B, D, C.
    actors.clear();
    for (const Ref<ActorBase>& actor : mSettled) {
        if (actor)
            actors.push_back(actor);
    }
    for (const auto& entry : mMoving) {
        if (entry.second)
            actors.push_back(entry.second);
    }
    for (size_t i = 0; i < actors.size(); ++i) {
        ActorBase* actor = actors[i].Get();
        RoutineHandle routine = StartRoutine(MoveReorderedactor(actor, SlotPoint(static_cast<int>(i))));
        if (routine.IsRunning())
            actorRoutines.emplace_back(actor, routine);
    }
}

Routine ActorQueue::MoveReorderedactor(ActorBase* actorIn, glm::vec3 target) {
    const Ref<ActorBase> actor = actorIn;
    if (!actor)
        co_return;
    NavMeshAgent* legs = actor->agent.Get();
    if (VectorExtensions::DistanceXZ(actor->GetTransform().Position(), target) > kArrival && legs) {
        SetactorAnim(actor.Get(), "Walk");
        glm::vec3 goal = target;
        // Arrival is measured against the destination the agent reports, which can differ from the
        // slot asked for; if the request fails, the slot itself stays the goal.
        if (legs->SetDestination(target))
            goal = legs->Destination();
        co_await wait::EndOfFrame{};
        while (actor && VectorExtensions::DistanceXZ(actor->GetTransform().Position(), goal) >= kArrival)
            co_await wait::NextFrame{};
        co_await wait::EndOfFrame{};
    } else {
        // Even an actor already in place waits once, so ReorderCR has stored this routine's entry
        // before the last line removes it.
        co_await wait::EndOfFrame{};
    }
    if (!actor)
        co_return;
    SetactorAnim(actor.Get(), "Idle");
    int index = 0;
    for (size_t i = 0; i < actors.size(); ++i) {
        if (actors[i].Get() == actor.Get())
            index = static_cast<int>(i);
    }
    co_await TurnSettled(*actor, index);
    if (!actor)
        co_return;
    // The mark stays set when later re-sorts move the actor up, which is how it keeps its rank
    // ahead of newcomers.
    SetSettled(actor.Get(), true);
    // Only the entry is removed; StopActor would stop the very routine that is running here.
    EraseEntry(actorRoutines, actor.Get());
}
