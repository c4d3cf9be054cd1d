#include "actors/actors_types.h"

#include "actors/actor_base.h"
#include "actors/actor_demand_job_base.h"
#include "actors/actor_manager_base.h"
#include "actors/actor_supply_job_base.h"
#include "actors/demander_actor_base.h"
#include "actors/shop_base.h"
#include "actors/supplier_actor_base.h"
#include "platform/scene/reflection/type_info.h"
#include "product_definitions/product_definition_base.h"

using platform::Register;

void RegisterActorsTypes() {
    Register<ActorBase>("ActorBase", "Tarn.Engines.IAE.Base.ActorBase");
    Register<DemanderActorBase>("DemanderActorBase", "Tarn.Engines.IAE.Base.DemanderActorBase")
        .Base<ActorBase>();
    Register<SupplierActorBase>("SupplierActorBase", "Tarn.Engines.IAE.Base.SupplierActorBase")
        .Base<ActorBase>();
    Register<ActorDemandJobBase>("ActorDemandJobBase", "Tarn.Engines.IAE.Base.ActorDemandJobBase");
    Register<ActorSupplyJobBase>("ActorSupplyJobBase", "Tarn.Engines.IAE.Base.ActorSupplyJobBase");
    Register<ShopBase>("ShopBase", "Tarn.Engines.IAE.Base.ShopBase");
    Register<ActorManagerBase>("ActorManagerBase", "Tarn.Engines.IAE.Base.ActorManagerBase")
        .Field("productDefinitions", &ActorManagerBase::productDefinitions);
}
