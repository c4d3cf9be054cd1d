#include "building_tree/building_tree_types.h"

#include "building_tree/activator_base.h"
#include "building_tree/building.h"
#include "building_tree/building_base.h"
#include "building_tree/constructor_base.h"
#include "building_tree/dependency_base.h"
#include "platform/scene/reflection/type_info.h"

using platform::Register;

void RegisterBuildingTreeTypes() {
    Register<BuildingBase>("BuildingBase", "Tarn.Engines.IAE.Base.BuildingBase")
        .Field("owner", &BuildingBase::owner);
    Register<Building>("Building", "Tarn.Engines.IAE.Main.Building")
        .Base<BuildingBase>()
        .Field("appearDuration", &Building::appearDuration);
    // A site's building, payment and camera visit are keyed by the owner building's key and the site's name.
    Register<ConstructorBase>("ConstructorBase", "Tarn.Engines.IAE.Base.ConstructorBase")
        .RequiresUniqueNameWithin<BuildingBase>("building", platform::RuleSeverity::Refusal)
        .Field("ownerBuilding", &ConstructorBase::ownerBuilding)
        .Field("constructionTemplate", &ConstructorBase::constructionTemplate)
        .Field("available", &ConstructorBase::available)
        .PrivateField("mIsBuilt", &ConstructorBase::mIsBuilt);
    Register<DependencyBase>("DependencyBase", "Tarn.Engines.IAE.Base.DependencyBase");
    Register<ActivatorBase>("ActivatorBase", "Tarn.Engines.IAE.Base.ActivatorBase");
}
