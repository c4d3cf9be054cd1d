#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ProductAllocaterBase;
class ProductContainerBase;
class ProductDefinitionBase;

/// Marks its object as a place that gives products; worker managers send actors to fetch from there.
class ActorSupplyJobBase : public platform::Component {
public:
    /// The facility's stock; the job is available while it holds products.
    platform::Ref<ProductContainerBase> container;
    /// The exchange point actors fetch through.
    platform::Ref<ProductAllocaterBase> allocater;

    /// Where an actor stands to pick products up.
    virtual platform::Transform* WalkTransform() = 0;
    /// Whether the job gives products of `product`.
    virtual bool CheckProductDefinition(const ProductDefinitionBase* product) = 0;
    /// Whether the job has products to give.
    virtual bool Available() = 0;
    /// Starts the exchange with `interactor` (an actor's object).
    virtual void Activate(platform::GameObject* interactor) = 0;
    /// Stops the exchange with `interactor`.
    virtual void Deactivate(platform::GameObject* interactor) = 0;
};
