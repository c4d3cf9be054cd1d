#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "actors/actor_life_cycle_base.h"
#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Transform;
}

class ActorManager;
class CoffeeShop;
class ProductAllocater;
class ProductContainer;
class ProductDefinition;
class ProductDefinitionBase;
class ProductProgressCanvas;

/// A coffee table: while free it asks for a customer, seats them, orders one product of its menu from
/// the shop's workers, lets them stay a moment once served, and sends them by the promotion shelf and out.
class CustomerCoffeeTableLifeCycle : public ActorLifeCycle {
public:
    /// The shop with the promotion shelf: the nearest one above.
    platform::Ref<CoffeeShop> ownerCoffeeShop;
    /// The order bubble; its icon shows the ordered product.
    platform::Ref<ProductProgressCanvas> productProgressCanvas;
    /// The seat: where and how the customer sits.
    platform::Ref<platform::Transform> chairNode;
    /// The product handed out at the shelf.
    platform::Ref<ProductDefinition> promotionDefinition;
    /// The shop's worker manager, found by Begin.
    platform::Ref<ActorManager> actorManager;
    /// The table's allocator; its list is what the table accepts now.
    platform::Ref<ProductAllocater> allocater;
    /// Where the delivered product lands.
    platform::Ref<ProductContainer> container;
    /// Free and asking for a customer.
    bool isAvailable = true;
    /// The current order.
    platform::Ref<ProductDefinitionBase> orderedProduct;
    /// What a customer may order here: the allocator's list at start-up.
    std::vector<platform::Ref<ProductDefinitionBase>> productsMenu;
    /// Seconds the customer stays once served.
    float waitTimeOnTable = 2.0f;

    void OnFirstEnable() override { SetUp(); }
    /// Finds the shop, the allocator and the container, takes the menu and closes the allocator.
    virtual void SetUp();
    /// Free, with something to order and someone to serve it.
    bool IsRequesting() override;
    /// Seats `customer`: the table is taken until the customer has been served.
    void Begin(ActorBase* customer) override;

    /// Seconds between two checks that a lost order is still on its way.
    static constexpr double kReorderPeriod = 1.0;
    /// Seconds of the settle into the chair.
    static constexpr double kSitSeconds = 0.2;
    /// Seconds of the pause at the shelf.
    static constexpr double kShelfPause = 0.2;

private:
    /// The visit, run on the table.
    platform::Routine LifeCycleCR(ActorBase* customer);
    /// The first ActorManager under the shop; warns once when there is none or it can make no worker.
    ActorManager* FindManager();
    /// Whether the order is queued or carried by a worker of the manager.
    bool OrderUnderway() const;
    /// Ends a visit whose customer is gone: nothing accepted, nothing left on the table, free again.
    void Abandon();
    void ShowBubble(bool shown);

    bool mWarned = false;
};
