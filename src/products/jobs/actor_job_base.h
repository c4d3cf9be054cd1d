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

/// What demand and supply jobs share: the facility's stock and exchange point, and the operations a
/// worker manager asks of a job.
class ActorJobBase : public platform::Component {
public:
    /// The facility's stock, whose room or contents make the job available.
    platform::Ref<ProductContainerBase> container;
    /// The exchange point actors use.
    platform::Ref<ProductAllocaterBase> allocater;

    /// Where an actor stands to use the job.
    virtual platform::Transform* WalkTransform() = 0;
    /// Whether the job deals in products of `product`.
    virtual bool CheckProductDefinition(const ProductDefinitionBase* product) = 0;
    /// For a demand, whether it can still take products; for a supply, whether it has products to give.
    virtual bool Available() = 0;
    /// Starts the exchange with `interactor` (an actor's object).
    virtual void Activate(platform::GameObject* interactor) = 0;
    /// Stops the exchange with `interactor`.
    virtual void Deactivate(platform::GameObject* interactor) = 0;
};
