/*
 * Describes the product, container, display, allocation and actor types to the platform's
 * reflection. An entry gives a type a short name and a second name, and may add a base, named
 * fields and rules about the object it sits on. The modules this one builds on are registered
 * first, and within the function a base comes before the types that name it. What is left out
 * matters as well: stacks, running routines and live rings are runtime state and are not listed as
 * fields.
 */
#include "products/products_types.h"

#include "building_tree/building_tree_types.h"
#include "frame/frame_types.h"
#include "frame/storage_scope.h"
#include "platform/media/media_types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/ui/ui_types.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_definitions_types.h"
#include "products/allocater_interactor_base.h"
#include "products/carry_product_sequencer.h"
#include "products/inhole_product_container.h"
#include "products/interactor.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_manager_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/jobs/demander_actor_base.h"
#include "products/jobs/shop_base.h"
#include "products/jobs/supplier_actor_base.h"
#include "products/player_product_container.h"
#include "products/player_product_container_cleaner.h"
#include "products/player_product_stacker_cleaner.h"
#include "products/product_allocater_base.h"
#include "products/product_capacity_canvas.h"
#include "products/product_container.h"
#include "products/product_container_save_data.h"
#include "products/product_container_sequencer_base.h"
#include "products/product_progress_canvas.h"
#include "products/simple_product_container_sequencer.h"

using platform::Register;

void RegisterProductsTypes() {
    // These calls stay at the top: `StorableBehaviour`, `BuildingBase` and `NavMeshAgent` are
    // named below as bases or requirements but are not registered in this function.
    platform::RegisterUiTypes();
    platform::RegisterMediaTypes();
    platform::RegisterPhysicsTypes();
    RegisterFrameTypes();
    RegisterProductDefinitionsTypes();
    platform::RegisterNavigationTypes();
    RegisterBuildingTreeTypes();

    // The bases of the actors that allocation serves and asks.
    // An actor walks with the agent beside it; without one it could never reach a job.
    Register<ActorBase>("ActorBase", "Tarn.Engines.IAE.Base.ActorBase")
        .RequiresOnObject<platform::NavMeshAgent>();
    Register<DemanderActorBase>("DemanderActorBase", "Tarn.Engines.IAE.Base.DemanderActorBase");
    Register<SupplierActorBase>("SupplierActorBase", "Tarn.Engines.IAE.Base.SupplierActorBase");
    // Has to precede the demand and supply jobs, which both name it as their base.
    Register<ActorJobBase>("ActorJobBase", "Tarn.Engines.IAE.Base.ActorJobBase");
    Register<ActorDemandJobBase>("ActorDemandJobBase", "Tarn.Engines.IAE.Base.ActorDemandJobBase")
        .Base<ActorJobBase>();
    Register<ActorSupplyJobBase>("ActorSupplyJobBase", "Tarn.Engines.IAE.Base.ActorSupplyJobBase")
        .Base<ActorJobBase>();
    Register<ShopBase>("ShopBase", "Tarn.Engines.IAE.Base.ShopBase").Base<BuildingBase>();
    // The string is the name a field is registered under, while the member pointer ties it to the
    // C++ member. Renaming the member therefore leaves the string, and whatever is matched against
    // it, unchanged.
    Register<ActorManagerBase>("ActorManagerBase", "Tarn.Engines.IAE.Base.ActorManagerBase")
        .Field("actorWaitQueue", &ActorManagerBase::actorWaitQueue)
        .Field("productDefinitions", &ActorManagerBase::productDefinitions)
        .Field("actors", &ActorManagerBase::actors);

    // Not a component but the record that a container's `Save` fills and its `Load` reads back. A
    // member added to the struct needs its own `Field` line here to be known to reflection.
    Register<ProductContainerSaveData>("ProductContainerSaveData", "ProductContainerSaveData")
        .Field("productItems", &ProductContainerSaveData::productItems);

    // Containers. What a container holds is not a field: copies start empty.
    // A container lays out what it holds through the sequencer beside it; without one it has no room.
    Register<ProductContainerBase>("ProductContainerBase", "Tarn.Engines.IAE.Base.ProductContainerBase")
        .Base<StorableBehaviour>()
        // A permanent container keeps its products under its building's key and its own name.
        .RequiresUniqueNameWithin<StorageScope>("building", platform::RuleSeverity::Refusal, "isPermanent")
        .RequiresOnObject<ProductContainerSequencerBase>();
    // Adds no fields, and its base lists none either: the stack is filled by `Load` and `Pull`,
    // and the label is found in `OnCreate`. The class differs from its base in how
    // `DestroyAllProducts` empties it.
    Register<ProductContainer>("ProductContainer", "Tarn.Engines.IAE.Main.ProductContainer")
        .Base<ProductContainerBase>();
    // The second name is not dotted for all types: this one, like a few others here, repeats the
    // short name. The dotted prefixes are not C++ namespaces of these classes, so a second name
    // cannot be worked out from the C++ type and has to be kept as written.
    Register<PlayerProductContainer>("PlayerProductContainer", "PlayerProductContainer")
        .Base<ProductContainer>()
        .Field("pullSound", &PlayerProductContainer::pullSound);
    Register<InholeProductContainer>("InholeProductContainer", "InholeProductContainer")
        .Base<ProductContainer>();

    // Layouts and displays.
    Register<ProductContainerSequencerBase>("ProductContainerSequencerBase",
                                            "Tarn.Engines.IAE.Base.ProductContainerSequencerBase");
    // `capactiy` is spelled the same in the member and in the string, here and in
    // `SimpleProductContainerSequencer`. Changing the string changes the name the field is
    // registered under.
    Register<CarryProductSequencer>("CarryProductSequencer", "Tarn.Engines.IAE.Main.CarryProductSequencer")
        .Base<ProductContainerSequencerBase>()
        .Field("capactiy", &CarryProductSequencer::capactiy)
        .Field("tweenDuration", &CarryProductSequencer::tweenDuration)
        .Field("offset", &CarryProductSequencer::offset);
    Register<SimpleProductContainerSequencer>("SimpleProductContainerSequencer",
                                              "Tarn.Engines.IAE.Main.SimpleProductContainerSequencer")
        .Base<ProductContainerSequencerBase>()
        .Field("capactiy", &SimpleProductContainerSequencer::capactiy)
        .Field("offset", &SimpleProductContainerSequencer::offset)
        .Field("arrangeOffset", &SimpleProductContainerSequencer::arrangeOffset)
        .Field("tweenDuration", &SimpleProductContainerSequencer::tweenDuration);
    // The canvas does not search for its image or text, so these references have to be set from
    // outside. One left unset is skipped when the label is updated.
    Register<ProductCapacityCanvasBase>("ProductCapacityCanvasBase",
                                        "Tarn.Engines.IAE.Base.ProductCapacityCanvasBase")
        .Field("productImage", &ProductCapacityCanvasBase::productImage)
        .Field("capacityText", &ProductCapacityCanvasBase::capacityText)
        .Field("hideMaxCap", &ProductCapacityCanvasBase::hideMaxCap);
    Register<ProductCapacityCanvas>("ProductCapacityCanvas", "Tarn.Engines.IAE.Main.ProductCapacityCanvas")
        .Base<ProductCapacityCanvasBase>();
    // The base has no fields because its operations do nothing; the image references belong to the
    // derived canvas.
    Register<ProductProgressCanvasBase>("ProductProgressCanvasBase",
                                        "Tarn.Engines.IAE.Base.ProductProgressCanvasBase");
    // `containersDict` is left out because it holds the rings showing at the moment, which the
    // canvas creates and removes itself. Without `progressImage` there is no template to copy, and
    // `StartProgress` returns without showing a new ring.
    Register<ProductProgressCanvas>("ProductProgressCanvas", "Tarn.Engines.IAE.Main.ProductProgressCanvas")
        .Base<ProductProgressCanvasBase>()
        .Field("productImage", &ProductProgressCanvas::productImage)
        .Field("progressImage", &ProductProgressCanvas::progressImage);
    Register<PlayerProductStackerCleaner>("PlayerProductStackerCleaner",
                                          "Tarn.Engines.IAE.Main.PlayerProductStackerCleaner");
    Register<WallsProductStackerCleaner>("WallsProductStackerCleaner", "WallsProductStackerCleaner")
        .Base<PlayerProductStackerCleaner>();
    Register<PlayerProductContainerCleaner>("PlayerProductContainerCleaner", "PlayerProductContainerCleaner");

    // Allocation.
    Register<ProductAllocaterBase>("ProductAllocaterBase", "Tarn.Engines.IAE.Base.ProductAllocaterBase")
        .Field("definitions", &ProductAllocaterBase::definitions)
        .Field("demandDuration", &ProductAllocaterBase::demandDuration)
        .Field("supplyDuration", &ProductAllocaterBase::supplyDuration)
        .Field("interactDuration", &ProductAllocaterBase::interactDuration);
    // The fields of its base are settings: the kinds in priority order and three durations of 0.3
    // s by default. The container, jobs, rings, managers and running routines are members too but
    // are not registered, so a new setting needs a `Field` line on the base to be listed with
    // them.
    Register<ProductAllocater>("ProductAllocater", "Tarn.Engines.IAE.Main.ProductAllocater")
        .Base<ProductAllocaterBase>();
    Register<AllocaterInteractorBase>("AllocaterInteractorBase",
                                      "Tarn.Engines.IAE.Base.AllocaterInteractorBase");
    Register<AllocaterInteractor>("AllocaterInteractor", "Tarn.Engines.IAE.Main.AllocaterInteractor")
        .Base<AllocaterInteractorBase>();
    // Declares no base, so it is registered independently of the two allocator interactor types
    // above.
    Register<Interactor>("Interactor", "Tarn.Engines.IAE.Base.Interactor")
        .Field("interactableObject", &Interactor::interactableObject);
}
