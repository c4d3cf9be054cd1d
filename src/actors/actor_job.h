#pragma once

#include "actors/detail/job_operations.h"
#include "platform/core/handle.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "products/product_allocater_base.h"
#include "products/product_container_base.h"

/// The concrete job operations both kinds share, on the facility's own container and allocator; the
/// kind gives only its availability.
template <class JobBase>
class ActorJob : public JobBase {
public:
    /// Where a worker stands to use the job; set in the scene.
    platform::Ref<platform::Transform> walkTransform;

    void OnCreate() override { SetUp(); }
    /// Takes the container and the allocator from the own object (either may be absent).
    virtual void SetUp() {
        this->container = this->template GetComponent<ProductContainerBase>();
        this->allocater = this->template GetComponent<ProductAllocaterBase>();
    }

    platform::Transform* WalkTransform() override { return walkTransform.Get(); }
    /// The allocator's list when there is one, else what the container holds.
    bool CheckProductDefinition(const ProductDefinitionBase* product) override {
        return actors::detail::DealsIn(this->allocater.Get(), this->container.Get(), product);
    }
    /// Opens the allocator's exchange; nothing without an allocator.
    void Activate(platform::GameObject* interactor) override {
        actors::detail::Activate(this->allocater.Get(), interactor);
    }
    /// Closes it; nothing without an allocator.
    void Deactivate(platform::GameObject* interactor) override {
        actors::detail::Deactivate(this->allocater.Get(), interactor);
    }
};
