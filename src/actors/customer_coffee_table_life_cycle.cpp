/*
 * Runs a table's visits as a routine: Begin takes the table and starts LifeCycleCR, which gives
 * the customer a hand, seats them, places an order, waits until it lies in the table's container
 * and walks them out. The allocator's definitions list is the gate for deliveries: SetUp empties
 * it, an order puts one product in, and serving or Abandon empties it again. isAvailable is set
 * again by Abandon or as soon as the stay is over, so the next visit can start while the last
 * customer is still on the way out. After each wait the routine tests the customer handle again
 * before using it.
 */
#include "actors/customer_coffee_table_life_cycle.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "actors/actor.h"
#include "actors/actor_manager.h"
#include "actors/coffee_shop.h"
#include "configurable/configurable_extensions.h"
#include "extensions/list_extensions.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "product_definitions/product_definition_base.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container.h"
#include "products/product_progress_canvas.h"
#include "products/simple_product_container_sequencer.h"

using namespace platform;

namespace {

/// Stacking place of the product in a customer's hand.
constexpr glm::vec3 kHandOffset{0.0f, 1.142f, 0.361f};

}  // namespace

void CustomerCoffeeTableLifeCycle::SetUp() {
    ownerCoffeeShop = GetComponentInParent<CoffeeShop>();
    allocater = GetComponent<ProductAllocater>();
    if (ProductAllocater* own = allocater.Get()) {
        // Copied before the clear below, since from then on the same list holds just the current
        // order.
        productsMenu = own->definitions;
        // Nothing is accepted until an order stands.
        own->definitions.clear();
    }
    container = GetComponent<ProductContainer>();
    ShowBubble(false);
}

void CustomerCoffeeTableLifeCycle::ShowBubble(bool shown) {
    if (ProductProgressCanvas* bubble = productProgressCanvas.Get())
        bubble->GetGameObject().SetActive(shown);
}

// A manager counts when it has a worker in its list or a template to make one from. mWarned is set
// at the first failure and not reset, so later failures return null without a log line.
ActorManager* CustomerCoffeeTableLifeCycle::FindManager() {
    ShopBase* shop = ownerShop.Get();
    ActorManager* manager = shop ? shop->GetGameObject().GetComponentInChildren<ActorManager>(true) : nullptr;
    const bool serves = manager && (!manager->actors.empty() || manager->employeeActorTemplate);
    if (!serves && !mWarned) {
        mWarned = true;
        GetLog().Warning(
            fmt::format("[TARN] table '{}' asks for no customers: {}", GetGameObject().Name(),
                        manager ? "its shop's actor manager has no worker and no template to make one"
                                : "its shop has no actor manager"));
    }
    return serves ? manager : nullptr;
}

// FindManager comes last, so a taken table or one with an empty menu neither searches the shop nor
// uses up the single warning.
bool CustomerCoffeeTableLifeCycle::IsRequesting() {
    // An order nobody could take or serve would keep a customer seated for ever.
    return isAvailable && !productsMenu.empty() && allocater && container && FindManager();
}

void CustomerCoffeeTableLifeCycle::Begin(ActorBase* customer) {
    ActorManager* manager = FindManager();
    // Returning here leaves the table free, as no field of the visit has been changed yet.
    if (!customer || !manager)
        return;
    actorManager = manager;
    // Somebody has to carry the order, so a manager with just a template gets its first worker
    // now.
    if (manager->actors.empty())
        manager->CreateActor();
    // Cleared before the routine starts, so the table has stopped asking whenever the routine
    // first runs.
    isAvailable = false;
    StartRoutine(LifeCycleCR(customer));
}

// Looks in both places a live order can be: the manager's queue and the demandJob of each worker.
// A destroyed worker's empty handle is skipped.
bool CustomerCoffeeTableLifeCycle::OrderUnderway() const {
    const ActorManager* manager = actorManager.Get();
    const auto* job = GetComponent<ActorDemandJobBase>();
    if (!manager || !job)
        return false;
    if (manager->HoldsDemandJob(*job))
        return true;
    return std::any_of(manager->actors.begin(), manager->actors.end(),
                       [job](const Ref<ActorBase>& actor) { return actor && actor->demandJob.Get() == job; });
}

// Serves for a customer lost at any wait up to the end of the stay; a stage the visit did not
// reach simply has nothing to undo.
void CustomerCoffeeTableLifeCycle::Abandon() {
    if (ProductAllocater* own = allocater.Get())
        own->definitions.clear();
    if (ProductContainer* table = container.Get())
        table->DestroyAllProducts();
    ShowBubble(false);
    orderedProduct = {};
    isAvailable = true;
}

Routine CustomerCoffeeTableLifeCycle::LifeCycleCR(ActorBase* customerIn) {
    // Runs on the table; the customer may be destroyed at any wait.
    const Ref<ActorBase> customer = customerIn;
    // Read before any movement: the customer walks back to this point at the end and is destroyed
    // there.
    const glm::vec3 spawn = customer->GetTransform().Position();

    // The hand.
    GameObject& body = customer->GetGameObject();
    ProductContainer* handAdded = ConfigurableExtensions::TarnAddComponent<ProductContainer>(body);
    auto* layoutAdded = ConfigurableExtensions::TarnAddComponent<SimpleProductContainerSequencer>(body);
    const Ref<ProductContainer> hand = handAdded;
    const Ref<SimpleProductContainerSequencer> layout = layoutAdded;
    // Each of the three handles can be empty after this wait, so all are tested before they are
    // joined together.
    co_await wait::EndOfFrame{};
    if (!customer || !hand || !layout) {
        Abandon();
        co_return;
    }
    hand->SetSequencer(layout.Get());
    layout->SetContainer(hand.Get());
    // One place is enough, as the wait at the shelf ends with the first product in the hand.
    layout->capactiy = 1;
    layout->offset = kHandOffset;
    customer->container = hand;

    // To the chair, and into it.
    const Ref<Transform> chair = chairNode;
    // Without a chair the table's own position serves as the seat.
    const glm::vec3 seat = chair ? chair->Position() : GetTransform().Position();
    co_await customer->Walk(seat, "Walk", "Sit", false);
    if (!customer) {
        Abandon();
        co_return;
    }
    const Ref<NavMeshAgent> legs = customer->agent;
    // The agent stays off until the customer has been served, so the tweens alone place the body;
    // it is on again before the walk to the shelf.
    if (legs)
        legs->SetEnabled(false);
    TweenMove(customer->GetTransform(), seat, kSitSeconds);
    const glm::quat seated = chair ? chair->Rotation() : customer->GetTransform().Rotation();
    // The move and the turn last equally long, so waiting for the turn covers both.
    co_await TweenRotate(customer->GetTransform(), seated, kSitSeconds);
    if (!customer) {
        Abandon();
        co_return;
    }

    // The order; a worker brings it through the table's demand job.
    if (Process* process = GetProcess()) {
        // Without a pick orderedProduct stays empty, as the last visit left it, and served() below
        // is then true at once.
        if (const Ref<ProductDefinitionBase>* pick = ListExtensions::GetRandom(*process, productsMenu))
            orderedProduct = *pick;
    }
    const Ref<ProductDefinitionBase> order = orderedProduct;
    if (ProductProgressCanvas* bubble = productProgressCanvas.Get()) {
        if (Image* icon = bubble->productImage.Get(); icon && order)
            icon->sprite = order->icon;
    }
    ShowBubble(true);
    if (ActorManager* manager = actorManager.Get())
        manager->Request(&GetGameObject());
    if (ProductAllocater* own = allocater.Get(); own && order)
        own->definitions.push_back(order);
    const Ref<ProductContainer> table = container;
    // Also true when the container is gone or nothing was ordered, so neither case can hold the
    // customer at the table.
    const auto served = [table, order] { return !table || !order || table->HasProduct(order.Get()); };
    while (!served()) {
        // A worker that found no coffee dropped the order; ask again until one is on its way.
        const double until = GetWorld()->GetClock().Time() + kReorderPeriod;
        World* world = GetWorld();
        // Named, not a temporary inside the await: the compiler destroys such a temporary's condition twice.
        wait::Until waiting{[customer, served, world, until] {
            // Wakes on the first of three events: the customer is gone, the product has landed, or
            // a period has passed. An order looked at when the clock shows 10.0 is looked at again
            // at 11.0.
            return !customer || served() || TimeReached(world->GetClock().Time(), until);
        }};
        co_await std::move(waiting);
        if (!customer) {
            Abandon();
            co_return;
        }
        // A job still queued or with a worker is left alone, so a slow delivery is not requested
        // twice.
        if (!served() && !OrderUnderway()) {
            if (ActorManager* manager = actorManager.Get())
                manager->Request(&GetGameObject());
        }
    }

    // Served: a moment at the table.
    if (ProductAllocater* own = allocater.Get())
        own->definitions.clear();
    ShowBubble(false);
    co_await wait::Seconds{waitTimeOnTable};
    if (!customer) {
        Abandon();
        co_return;
    }
    // A leftover of the same kind would make served() true at once for the next customer.
    if (table)
        table->DestroyAllProducts();
    if (legs)
        legs->SetEnabled(true);
    orderedProduct = {};
    // The next visit may start from here on, so the rest leaves the order, the container and the
    // bubble alone. For the same reason a customer lost later ends the routine without Abandon,
    // which would wipe the new visit's order.
    isAvailable = true;

    // By the promotion shelf; the table takes its next customer meanwhile.
    CoffeeShop* shop = ownerCoffeeShop.Get();
    const Ref<ProductAllocater> shelf = shop ? shop->promotionShelf : Ref<ProductAllocater>{};
    const Ref<ProductDefinition> promotion = promotionDefinition;
    if (shelf) {
        auto* shelfJob = shelf->GetComponent<ActorDemandJobBase>();
        Transform* walk = shelfJob ? shelfJob->WalkTransform() : nullptr;
        const glm::vec3 stand = walk ? walk->Position() : shelf->GetTransform().Position();
        co_await customer->Walk(stand, "Walk", "Idle", false);
        if (!customer)
            co_return;
        ProductContainerBase* stock = shelf ? shelf->container.Get() : nullptr;
        if (stock && promotion && stock->HasProduct(promotion.Get())) {
            shelf->Activate(&customer->GetGameObject());
            // Another customer may take the last one first.
            const Ref<ProductContainerBase> shelfStock = stock;
            const Ref<ProductAllocater> from = shelf;
            // Named for the same reason as the order's wait.
            wait::Until waiting{[hand, shelfStock, from] {
                if (!hand || !shelfStock || !from || hand->ProductCount() > 0)
                    return true;
                // Looks at the shelf's whole list and not just the promotion, so the wait goes on
                // while any listed kind is in stock.
                return std::none_of(
                    from->definitions.begin(), from->definitions.end(),
                    [&shelfStock](const auto& kind) { return kind && shelfStock->HasProduct(kind.Get()); });
            }};
            co_await std::move(waiting);
            if (!customer)
                co_return;
            if (shelf)
                shelf->Deactivate(&customer->GetGameObject());
        }
    }
    co_await wait::Seconds{kShelfPause};
    if (!customer)
        co_return;

    // And out.
    co_await customer->Walk(spawn, "Walk", "Idle", false);
    if (customer)
        GetWorld()->Destroy(&customer->GetGameObject());
}
