/*
 * Matches waiting demand jobs with free actors. StartUp finds the shop, fills the supply pool and
 * starts RequestCR, which in each cycle drops dead handles, picks a free actor and a job, and
 * starts ActorLifeCycleCR on that actor. Request and Remove edit the same demand pool from outside
 * the loop. An actor counts as free exactly while its `demandJob` refers to nothing, so that
 * handle is the only record of who is busy.
 */
#include "products/jobs/actor_manager_base.h"

#include <algorithm>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "product_definitions/product_definition_base.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/jobs/shop_base.h"

using namespace platform;

namespace {

template <class T>
bool Holds(const std::vector<Ref<T>>& pool, const T* job) {
    return std::any_of(pool.begin(), pool.end(), [job](const Ref<T>& entry) { return entry.Get() == job; });
}

}  // namespace

// Requests queued before this call are lost, because the demand pool is emptied before the loop
// starts.
void ActorManagerBase::StartUp() {
    ownerShop = GetComponentInParent<ShopBase>();
    supplyJobsPool.clear();
    demandJobsPool.clear();
    Prepare();
    StartRoutine(RequestCR());
}

// Clears the pool itself, so calling it again adds no duplicates. Without a shop the pool stays
// empty.
void ActorManagerBase::Prepare() {
    supplyJobsPool.clear();
    ShopBase* shop = ownerShop.Get();
    if (!shop)
        return;
    for (ActorSupplyJobBase* job : shop->GetGameObject().GetComponentsInChildren<ActorSupplyJobBase>(true)) {
        // One matching kind is enough, so a job that deals in several of them is still added once.
        const bool deals = std::any_of(productDefinitions.begin(), productDefinitions.end(),
                                       [job](const Ref<ProductDefinitionBase>& kind) {
                                           return kind && job->CheckProductDefinition(kind.Get());
                                       });
        if (deals)
            supplyJobsPool.emplace_back(job);
    }
}

// Only the pool is checked for duplicates, so a job that has left it can be queued again while an
// actor is still serving it.
void ActorManagerBase::Request(GameObject* requester) {
    auto* job = requester ? requester->GetComponent<ActorDemandJobBase>() : nullptr;
    if (!job || HoldsDemandJob(*job))
        return;
    demandJobsPool.emplace_back(job);
}

void ActorManagerBase::DropDeadEntries() {
    std::erase_if(demandJobsPool, [](const Ref<ActorDemandJobBase>& job) { return !job; });
    std::erase_if(supplyJobsPool, [](const Ref<ActorSupplyJobBase>& job) { return !job; });
    std::erase_if(actors, [](const Ref<ActorBase>& actor) { return !actor; });
}

Routine ActorManagerBase::RequestCR() {
    // Runs on the manager, so `this` lives as long as the loop.
    while (true) {
        // Comes first so that the emptiness test and GetFree work on live entries.
        DropDeadEntries();
        if (!demandJobsPool.empty()) {
            if (ActorBase* actor = GetFree()) {
                // SortJobs is virtual and may run code that destroys the actor, so it is held by
                // handle and tested again before use.
                const Ref<ActorBase> chosen = actor;
                SortJobs(actor);
                // The entry that is first when the job is chosen: only that one is dropped, even when the
                // cycle's start or the sort hook has changed the pool since.
                const Ref<ActorDemandJobBase> first =
                    demandJobsPool.empty() ? Ref<ActorDemandJobBase>{} : demandJobsPool.front();
                // Stays empty when no queued job is available; the actor's cycle is then started
                // all the same, and the actor still counts as free.
                Ref<ActorDemandJobBase> assigned;
                for (const Ref<ActorDemandJobBase>& job : demandJobsPool) {
                    if (job && job->Available()) {
                        assigned = job;
                        break;
                    }
                }
                if (chosen) {
                    // Set before the routine is created, so the cycle finds its job in place.
                    chosen->demandJob = assigned;
                    chosen->SetRoutine(ActorLifeCycleCR(chosen.Get()), true);
                }
                if (!demandJobsPool.empty() && first && demandJobsPool.front() == first)
                    demandJobsPool.erase(demandJobsPool.begin());
            }
        }
        // At most one actor is sent per cycle: three free actors and three open jobs need three
        // cycles, about two seconds from the first to the last.
        co_await wait::Seconds{kRequestPeriod};
    }
}

void ActorManagerBase::SortJobs(ActorBase*) {}

void ActorManagerBase::Remove(GameObject* requester) {
    auto* job = requester ? requester->GetComponent<ActorDemandJobBase>() : nullptr;
    if (!job)
        return;
    // The job leaves the pool before its actors are freed, so none of them can be sent back to it
    // from there.
    std::erase_if(demandJobsPool, [job](const Ref<ActorDemandJobBase>& entry) { return entry.Get() == job; });
    // Collected first: sending an actor away may run code that changes the list.
    std::vector<Ref<ActorBase>> serving;
    for (const Ref<ActorBase>& actor : actors) {
        if (actor && actor->demandJob.Get() == job)
            serving.push_back(actor);
    }
    for (const Ref<ActorBase>& actor : serving) {
        // Sending an earlier actor away may have destroyed this one.
        if (!actor)
            continue;
        // Cleared before the call, so the actor already counts as free when GotoWaitQueue runs.
        actor->demandJob = {};
        GotoWaitQueue(actor.Get());
    }
}

Routine ActorManagerBase::ActorLifeCycleCR(ActorBase*) {
    co_await wait::EndOfFrame{};
}

// Changes nothing, unlike GetFree, so it suits a plain question.
bool ActorManagerBase::HasFree() {
    return std::any_of(actors.begin(), actors.end(),
                       [](const Ref<ActorBase>& actor) { return actor && !actor->demandJob; });
}

// Asking has an effect: the returned actor's routines have ended even if the caller then gives it
// no work. List order decides, so earlier actors are used first.
ActorBase* ActorManagerBase::GetFree() {
    for (const Ref<ActorBase>& entry : actors) {
        ActorBase* actor = entry.Get();
        if (actor && !actor->demandJob) {
            actor->StopAllRoutines();
            return actor;
        }
    }
    return nullptr;
}

void ActorManagerBase::GotoWaitQueue(ActorBase* actor) {
    if (!actor)
        return;
    if (NavMeshAgent* legs = actor->agent.Get())
        legs->isStopped = true;
    // This also ends an allocator's transfer with the actor, since ProductAllocaterBase runs it on
    // the actor.
    actor->StopAllRoutines();
}

bool ActorManagerBase::HoldsSupplyJob(const ActorSupplyJobBase& job) const {
    return Holds(supplyJobsPool, &job);
}

bool ActorManagerBase::HoldsDemandJob(const ActorDemandJobBase& job) const {
    return Holds(demandJobsPool, &job);
}

// Kinds match by identity of the definition object; empty handles are skipped, and an empty list
// gives false.
bool ActorManagerBase::DealsInAny(const std::vector<Ref<ProductDefinitionBase>>& kinds) const {
    return std::any_of(kinds.begin(), kinds.end(), [this](const Ref<ProductDefinitionBase>& kind) {
        return kind && std::find(productDefinitions.begin(), productDefinitions.end(), kind) !=
                           productDefinitions.end();
    });
}
