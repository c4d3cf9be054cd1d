#include "building_tree/building_tree_types.h"

#include <fmt/format.h>

#include "building_tree/activator_base.h"
#include "building_tree/building.h"
#include "building_tree/building_base.h"
#include "building_tree/constructor_base.h"
#include "building_tree/dependency_base.h"
#include "platform/scene/reflection/type_info.h"

using platform::GameObject;
using platform::Register;

namespace {

// Sites under `node` that belong to the same building: nested buildings hold their own.
void CollectSites(const GameObject& node, std::vector<const GameObject*>& sites) {
    for (const auto& child : node.Children()) {
        if (child->GetComponent<BuildingBase>())
            continue;
        if (child->GetComponent<ConstructorBase>())
            sites.push_back(child.get());
        CollectSites(*child, sites);
    }
}

// A site's stored keys are its building's chain and its own name: two sites of one building with the same
// name would read and write each other's progress.
std::string SiteNameIsUnique(const ConstructorBase& site) {
    const GameObject& object = site.GetGameObject();
    const GameObject* building = object.Parent();
    while (building && !building->GetComponent<BuildingBase>() && building->Parent())
        building = building->Parent();
    if (!building)
        return {};
    std::vector<const GameObject*> sites;
    CollectSites(*building, sites);
    for (const GameObject* other : sites) {
        if (other != &object && other->Name() == object.Name()) {
            return fmt::format(
                "two sites named '{}' in the building '{}' would share their stored keys; "
                "rename one",
                object.Name(), building->Name());
        }
    }
    return {};
}

}  // namespace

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
        .PrivateField("mIsBuilt", &ConstructorBase::mIsBuilt)
        .Requires(SiteNameIsUnique);
    Register<DependencyBase>("DependencyBase", "Tarn.Engines.IAE.Base.DependencyBase");
    Register<ActivatorBase>("ActivatorBase", "Tarn.Engines.IAE.Base.ActivatorBase");
}
