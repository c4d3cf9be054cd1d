#pragma once

#include <vector>

#include "platform/scene/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

class ActorDemandJobBase;
class ActorManagerBase;
class ActorSupplyJobBase;
class ProductContainerBase;
class ProductDefinitionBase;
class ProductProgressCanvasBase;

/// The exchange point of a facility. While a body stands at it, a routine moves one product per cycle
/// between the body's container and the facility, after a wait shown by a progress ring. The jobs on its
/// object give the direction; without an own container it is an endless source or sink.
class ProductAllocaterBase : public platform::Component {
public:
    /// One serving routine, keyed by the served container.
    struct Serving {
        platform::Ref<ProductContainerBase> container;
        /// The component the routine runs on: the interactor's actor, else the allocator.
        platform::Ref<platform::Component> runner;
        platform::RoutineHandle routine;
    };

    /// Product kinds dealt in, in priority order; the first is shown on labels and rings.
    std::vector<platform::Ref<ProductDefinitionBase>> definitions;
    /// Seconds of waiting before a product is taken from the interactor.
    float demandDuration = 0.3f;
    /// Seconds of waiting before a product is given to the interactor.
    float supplyDuration = 0.3f;
    /// Seconds of the pause that ends every cycle.
    float interactDuration = 0.3f;
    /// Rings shown during the waits, found on creation; none without.
    platform::Ref<ProductProgressCanvasBase> productProgressCanvas;
    /// One routine per interacting container.
    std::vector<Serving> containersDict;
    /// The facility's own stock, on the allocator's object; none for a source or sink.
    platform::Ref<ProductContainerBase> container;
    /// Marks the allocator as a place that wants products.
    platform::Ref<ActorDemandJobBase> demandJob;
    /// Marks the allocator as a place that gives products.
    platform::Ref<ActorSupplyJobBase> supplyJob;
    /// The shop's worker managers dealing in at least one of `definitions`.
    std::vector<platform::Ref<ActorManagerBase>> actorManagers;

    /// Finds its container, jobs, rings and the shop's managers, and offers its supply job to them.
    void OnCreate() override;
    /// Starts serving `interactor` (a body with a product container), replacing a routine already serving
    /// that container. Bodies without a container are ignored.
    virtual void Activate(platform::GameObject* interactor);
    /// Stops serving `interactor` at once: a product whose wait had started does not move.
    virtual void Deactivate(platform::GameObject* interactor);
    /// The serving routine: cycles until stopped, or until the interactor or the allocator is gone.
    virtual platform::Routine InteractionCR(platform::GameObject* interactor);

    /// The entry serving `target`, or null.
    Serving* FindServing(const ProductContainerBase* target);

private:
    /// The first kind, in priority order, that `source` holds free; null when none.
    ProductDefinitionBase* FirstHeldDefinition(ProductContainerBase& source) const;
    void StartRing(platform::GameObject& key, float duration);
    /// Drops entries whose container or runner is gone.
    void DropDeadServings();
};

/// The allocator placed in scenes.
class ProductAllocater : public ProductAllocaterBase {};
