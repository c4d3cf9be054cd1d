#pragma once

#include "platform/core/handle.h"
#include "products/jobs/actor_supply_job_base.h"

/// A facility output that workers fetch from, beside the facility's container and allocator.
class ActorSupplyJob : public ActorSupplyJobBase {
public:
    /// Where a worker stands to pick products up; set in the scene.
    platform::Ref<platform::Transform> walkTransform;

    void OnCreate() override { SetUp(); }
    /// Takes the container and the allocator from the own object (either may be absent).
    virtual void SetUp();

    platform::Transform* WalkTransform() override { return walkTransform.Get(); }
    bool CheckProductDefinition(const ProductDefinitionBase* product) override;
    /// True without a container (an endless source); otherwise whether it holds a product.
    bool Available() override;
    void Activate(platform::GameObject* interactor) override;
    void Deactivate(platform::GameObject* interactor) override;
};
