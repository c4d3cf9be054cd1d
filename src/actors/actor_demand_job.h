#pragma once

#include "platform/core/handle.h"
#include "products/jobs/actor_demand_job_base.h"

/// A facility input or a table that workers deliver to, beside the facility's container and allocator.
class ActorDemandJob : public ActorDemandJobBase {
public:
    /// Where a worker stands to deliver; set in the scene.
    platform::Ref<platform::Transform> walkTransform;

    void OnCreate() override { SetUp(); }
    /// Takes the container and the allocator from the own object (either may be absent).
    virtual void SetUp();

    platform::Transform* WalkTransform() override { return walkTransform.Get(); }
    bool CheckProductDefinition(const ProductDefinitionBase* product) override;
    /// False without a container; otherwise whether it has room.
    bool Available() override;
    void Activate(platform::GameObject* interactor) override;
    void Deactivate(platform::GameObject* interactor) override;
};
