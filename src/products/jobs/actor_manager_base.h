#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ActorBase;
class ActorDemandJobBase;
class ActorSupplyJobBase;
class ProductDefinitionBase;
class ShopBase;

/// The worker manager of a shop: it keeps the shop's supply jobs and the demand jobs waiting for a worker,
/// and once a second sends its first free actor to the first available demand.
class ActorManagerBase : public platform::Component {
public:
    /// Where free actors wait.
    platform::Ref<platform::Transform> actorWaitQueue;
    /// Product kinds the manager deals in.
    std::vector<platform::Ref<ProductDefinitionBase>> productDefinitions;
    /// Supply jobs this manager's workers may fetch from; rebuilt at start-up, allocators add theirs.
    std::vector<platform::Ref<ActorSupplyJobBase>> supplyJobsPool;
    /// Demand jobs waiting for a worker, in arrival order.
    std::vector<platform::Ref<ActorDemandJobBase>> demandJobsPool;
    /// The manager's actors, in creation order.
    std::vector<platform::Ref<ActorBase>> actors;
    /// The nearest shop among the manager's object and its ancestors, found at start-up.
    platform::Ref<ShopBase> ownerShop;

    void OnFirstEnable() override { StartUp(); }
    /// Finds the shop, rebuilds the pools and starts the request loop.
    virtual void StartUp();
    /// Fills `supplyJobsPool` with the shop's supply jobs (inactive ones too) that deal in one of our kinds.
    virtual void Prepare();
    /// Queues `requester`'s own demand job for a worker, once.
    virtual void Request(platform::GameObject* requester);
    /// Once a second: gives the first free actor the first available queued demand and starts its cycle.
    virtual platform::Routine RequestCR();
    /// Called before a job is chosen for `actor`; does nothing here.
    virtual void SortJobs(ActorBase* actor);
    /// Stops sending workers to `requester`: its own demand job leaves the pool and every actor serving it
    /// goes back to the wait queue. Nothing happens when it has no demand job.
    virtual void Remove(platform::GameObject* requester);
    /// What an actor does with its demand job; here it only waits a frame.
    virtual platform::Routine ActorLifeCycleCR(ActorBase* actor);
    /// Whether any actor is free.
    virtual bool HasFree();
    /// The first free actor, its routines stopped; null when none is free.
    virtual ActorBase* GetFree();
    /// Sends the actor to wait: here its agent stops and its routines end.
    virtual void GotoWaitQueue(ActorBase* actor);

    /// Whether the supply job is in `supplyJobsPool`.
    bool HoldsSupplyJob(const ActorSupplyJobBase& job) const;
    /// Whether the demand job is in `demandJobsPool`.
    bool HoldsDemandJob(const ActorDemandJobBase& job) const;
    /// Whether one of `productDefinitions` is among `kinds`.
    bool DealsInAny(const std::vector<platform::Ref<ProductDefinitionBase>>& kinds) const;

    /// Seconds between two dispatches.
    static constexpr double kRequestPeriod = 1.0;

protected:
    /// Forgets pooled jobs and actors that were destroyed.
    void DropDeadEntries();
};
