#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/core/handle.h"

namespace platform {
class GameObject;
}

class ActorDemandJobBase;
class ActorSupplyJobBase;
class ProductDefinitionBase;

/// The worker manager of a shop: which jobs its workers serve and in which product kinds it deals.
class ActorManagerBase : public platform::Component {
public:
    /// Supply jobs this manager's workers may fetch from; allocators add theirs when created.
    std::vector<platform::Ref<ActorSupplyJobBase>> supplyJobsPool;
    /// Demand jobs waiting for a worker, in arrival order.
    std::vector<platform::Ref<ActorDemandJobBase>> demandJobsPool;
    /// Product kinds the manager deals in.
    std::vector<platform::Ref<ProductDefinitionBase>> productDefinitions;

    /// Stops sending workers to `requester`: its demand job (its own component) leaves the waiting pool.
    /// Nothing happens when it has no demand job.
    virtual void Remove(platform::GameObject* requester);
    /// Whether the supply job is in `supplyJobsPool`.
    bool HoldsSupplyJob(const ActorSupplyJobBase& job) const;
};
