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

/// Marks its object as a place that wants products; worker managers send actors to deliver there.
class ActorDemandJobBase : public platform::Component {
public:
    /// The facility's stock, whose room makes the job available.
    platform::Ref<ProductContainerBase> container;
    /// The exchange point actors deliver through.
    platform::Ref<ProductAllocaterBase> allocater;

    /// Where an actor stands to deliver.
    virtual platform::Transform* WalkTransform() = 0;
    /// Whether the job takes products of `product`.
    virtual bool CheckProductDefinition(const ProductDefinitionBase* product) = 0;
    /// Whether the job can still take products.
    virtual bool Available() = 0;
    /// Starts the exchange with `interactor` (an actor's object).
    virtual void Activate(platform::GameObject* interactor) = 0;
    /// Stops the exchange with `interactor`.
    virtual void Deactivate(platform::GameObject* interactor) = 0;
};
