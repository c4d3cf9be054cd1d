/*
 * Describes the actor side of the game to the reflection system: characters, the worker manager,
 * queues, jobs, customers and shops. Each registration gives a type its names, its base, the
 * fields and operations reachable by name, and the rules an object carrying it has to meet.
 * RegisterActorsTypes first calls the registration functions of the products, building tree and
 * configurable types, then adds its own. The rules cover fields that must be set, components that
 * must sit on the same object and, for the supply demander, a check written as a function.
 */
#include "actors/actors_types.h"

#include "actors/actor.h"
#include "actors/actor_demand_job.h"
#include "actors/actor_life_cycle_base.h"
#include "actors/actor_manager.h"
#include "actors/actor_queue.h"
#include "actors/actor_queue_path.h"
#include "actors/actor_requester_base.h"
#include "actors/actor_supply_job.h"
#include "actors/coffee_shop.h"
#include "actors/customer_coffee_table_life_cycle.h"
#include "actors/demander_actor.h"
#include "actors/oil_shop.h"
#include "actors/shop.h"
#include "actors/supplier_actor.h"
#include "actors/supply_demander.h"
#include "building_tree/building_tree_types.h"
#include "configurable/configurable_types.h"
#include "platform/navigation/spline_path.h"
#include "platform/scene/reflection/type_info.h"
#include "product_definitions/product_definition_base.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_manager_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/jobs/demander_actor_base.h"
#include "products/jobs/shop_base.h"
#include "products/jobs/supplier_actor_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container.h"
#include "products/product_container_base.h"
#include "products/product_progress_canvas.h"
#include "products/products_types.h"

using platform::Register;

namespace {

// Managers are asked for workers by the products the demander's allocator names; naming none, it asks
// for nothing and its workers never come.
void CheckDemandNamesProducts(const platform::Component& component, const platform::RuleScope&,
                              std::vector<platform::RuleFinding>& findings) {
    // The allocator is looked up on the component's own object, the same place the
    // RequiresOnObject rule for it covers. When it is absent, this check adds nothing, so one
    // mistake is not reported twice.
    const ProductAllocaterBase* allocater = component.GetComponent<ProductAllocaterBase>();
    if (!allocater)
        return;  // the same-object rule says so
    // One set entry is enough and empty entries are skipped: a list of two empty handles is
    // reported, while one empty and one set handle passes.
    for (const auto& definition : allocater->definitions) {
        if (definition)
            return;
    }
    // Reached when the list is empty or holds nothing but empty handles. The finding is appended,
    // so those already in `findings` stay; its severity, a warning, is chosen where the check is
    // registered.
    findings.push_back({"",
                        "SupplyDemander asks for the products its ProductAllocater names, and it names none: "
                        "no worker would ever bring anything"});
}

}  // namespace

// Where a type and its base are both registered here, the base comes first: ActorQueue before
// ActorQueuePath, ActorLifeCycleBase before ActorLifeCycle, Shop before OilShop and CoffeeShop.
// Keep that order when adding a type. The quoted names are separate from the C++ identifiers, so
// renaming a member does not change the name it is registered under, and changing a quoted
// operation name breaks the upgrades that call it.
void RegisterActorsTypes() {
    RegisterProductsTypes();
    RegisterBuildingTreeTypes();
    RegisterConfigurableTypes();

    // Characters.
    Register<Actor>("Actor", "Tarn.Engines.IAE.Main.Actor").Base<ActorBase>();
    Register<DemanderActor>("DemanderActor", "Tarn.Engines.IAE.Main.DemanderActor").Base<DemanderActorBase>();
    Register<SupplierActor>("SupplierActor", "Tarn.Engines.IAE.Main.SupplierActor").Base<SupplierActorBase>();

    // The manager; upgrades call its level operations by name.
    // Free workers line up at the wait queue: without one they would have nowhere to go.
    Register<ActorManager>("ActorManager", "Tarn.Engines.IAE.Main.ActorManager")
        .Base<ActorManagerBase>()
        .Field("employeeActorTemplate", &ActorManager::employeeActorTemplate)
        .Field("currentActorCapacity", &ActorManager::currentActorCapacity)
        .Field("currentActorSpeed", &ActorManager::currentActorSpeed)
        .Operation("ChangeActorCount", &ActorManager::ChangeActorCount)
        .Operation("ChangeActorCapacity", &ActorManager::ChangeActorCapacity)
        .Operation("ChangeActorSpeed", &ActorManager::ChangeActorSpeed)
        .RequiresField("actorWaitQueue");

    // Queues.
    Register<ActorQueue>("ActorQueue", "Tarn.Engines.IAE.Main.ActorQueue")
        .Field("capacity", &ActorQueue::capacity)
        .Field("arangeOffset", &ActorQueue::arangeOffset);
    // The line follows the path drawn on its own object.
    Register<ActorQueuePath>("ActorQueuePath", "Tarn.Engines.IAE.Main.ActorQueuePath")
        .Base<ActorQueue>()
        .Field("actorDistance", &ActorQueuePath::actorDistance)
        .Field("randomness", &ActorQueuePath::randomness)
        .RequiresOnObject<platform::SplinePath>();

    // Jobs: a worker needs to know where to stand.
    Register<ActorDemandJob>("ActorDemandJob", "Tarn.Engines.IAE.Main.ActorDemandJob")
        .Base<ActorDemandJobBase>()
        .Field("walkTransform", static_cast<platform::Ref<platform::Transform> ActorDemandJob::*>(
                                    &ActorDemandJob::walkTransform))
        .RequiresField("walkTransform");
    // `walkTransform` is inherited through the ActorJob template, so its address has the type of a
    // member pointer of that base; the cast makes it one of ActorSupplyJob, as for the demand job
    // above. No container is required here, because a supply job without one counts as an endless
    // source.
    Register<ActorSupplyJob>("ActorSupplyJob", "Tarn.Engines.IAE.Main.ActorSupplyJob")
        .Base<ActorSupplyJobBase>()
        .Field("walkTransform", static_cast<platform::Ref<platform::Transform> ActorSupplyJob::*>(
                                    &ActorSupplyJob::walkTransform))
        .RequiresField("walkTransform");
    // Managers are asked for the demand job on the demander's own object, so everything sits there.
    Register<SupplyDemander>("SupplyDemander", "SupplyDemander")
        .Field("waitTime", &SupplyDemander::waitTime)
        .RequiresOnObject<ActorDemandJobBase>()
        .RequiresOnObject<ProductAllocaterBase>()
        .RequiresOnObject<ProductContainerBase>()
        .RequiresCheck("an allocator that names products", CheckDemandNamesProducts,
                       platform::RuleSeverity::Warning);

    // Customers.
    Register<ActorRequesterBase>("ActorRequesterBase", "Tarn.Engines.IAE.Base.ActorRequesterBase")
        .Field("actorTemplate", &ActorRequesterBase::actorTemplate)
        .Field("spawnTransform", &ActorRequesterBase::spawnTransform)
        .Field("waitTime", &ActorRequesterBase::waitTime)
        .Field("actorLimit", &ActorRequesterBase::actorLimit)
        .RequiresField("actorTemplate")
        .RequiresField("spawnTransform");
    // Adds no fields or rules of its own; the template, spawn transform, period and limit are
    // declared on the base. The base's `actorLifeCycles` is left out of the registration, since
    // places add themselves to it while the game runs.
    Register<ActorRequester>("ActorRequester", "Tarn.Engines.IAE.Main.ActorRequester")
        .Base<ActorRequesterBase>();
    // The requester holds its places as handles to this type and calls IsRequesting and Begin
    // through it, so it can serve any life cycle derived from it.
    Register<ActorLifeCycleBase>("ActorLifeCycleBase", "Tarn.Engines.IAE.Base.ActorLifeCycleBase");
    // Sits between the base and concrete visits such as the coffee table one below, which names
    // this type as its base.
    Register<ActorLifeCycle>("ActorLifeCycle", "Tarn.Engines.IAE.Main.ActorLifeCycle")
        .Base<ActorLifeCycleBase>();
    // The visit orders through the table's own allocator, container and demand job, and seats at the chair.
    Register<CustomerCoffeeTableLifeCycle>("CustomerCoffeeTableLifeCycle", "CustomerCoffeeTableLifeCycle")
        .Base<ActorLifeCycle>()
        .Field("productProgressCanvas", &CustomerCoffeeTableLifeCycle::productProgressCanvas)
        .Field("chairNode", &CustomerCoffeeTableLifeCycle::chairNode)
        .Field("promotionDefinition", &CustomerCoffeeTableLifeCycle::promotionDefinition)
        .Field("waitTimeOnTable", &CustomerCoffeeTableLifeCycle::waitTimeOnTable)
        .RequiresOnObject<ProductAllocater>()
        .RequiresOnObject<ProductContainer>()
        .RequiresOnObject<ActorDemandJob>()
        .RequiresField("chairNode");

    // Shops.
    Register<Shop>("Shop", "Tarn.Engines.IAE.Main.Shop").Base<ShopBase>();
    // Neither field carries a rule, so an oil shop may leave both unset without a finding from
    // here, whereas the coffee shop must have its shelf.
    Register<OilShop>("OilShop", "OilShop")
        .Base<Shop>()
        .Field("boundaries", &OilShop::boundaries)
        .Field("petrolholesArea", &OilShop::petrolholesArea);
    // Leaving customers walk to the promotion shelf.
    Register<CoffeeShop>("CoffeeShop", "CoffeeShop")
        .Base<Shop>()
        .Field("promotionShelf", &CoffeeShop::promotionShelf)
        .RequiresField("promotionShelf");
}
