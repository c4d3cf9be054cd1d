/*
 * Edits and queries a worker manager's job pools by comparing the pointer behind each handle with
 * the job in question.
 */
#include "actors/actor_manager_base.h"

#include <algorithm>

#include "actors/actor_demand_job_base.h"
#include "actors/actor_supply_job_base.h"
#include "platform/scene/game_object.h"

using namespace platform;

void ActorManagerBase::Remove(GameObject* requester) {
    if (!requester)
        return;
    auto* job = requester->GetComponent<ActorDemandJobBase>();
    if (!job)
        return;
    // Erases every matching entry, so a job queued twice leaves completely, while the rest keep
    // their order.
    std::erase_if(demandJobsPool, [job](const Ref<ActorDemandJobBase>& entry) { return entry.Get() == job; });
}

bool ActorManagerBase::HoldsSupplyJob(const ActorSupplyJobBase& job) const {
    return std::any_of(supplyJobsPool.begin(), supplyJobsPool.end(),
                       [&job](const Ref<ActorSupplyJobBase>& entry) { return entry.Get() == &job; });
}
