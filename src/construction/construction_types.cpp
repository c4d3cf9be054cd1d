/*
 * Describes the construction components and their data to the platform's reflection: names, base
 * types, fields and the rules their setups must meet. RegisterConstructionTypes registers the
 * modules it builds on first and then its own types, group by group. Most rules are declared in
 * the registration chain, but one is a function of its own: it climbs from a dependent site
 * through the objects above its building and warns about listed sites whose payment would not
 * refresh it.
 */
#include "construction/construction_types.h"

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "building_tree/building_tree_types.h"
#include "building_tree/constructor_base.h"
#include "construction/constructor.h"
#include "construction/constructor_dependency.h"
#include "construction/constructor_item_ui.h"
#include "construction/constructor_prefs_dependency.h"
#include "construction/constructor_product_interactor.h"
#include "construction/constructor_ui.h"
#include "construction/event_activator.h"
#include "construction/floor_data.h"
#include "construction/floors.h"
#include "construction/indexed_constructor.h"
#include "construction/requirements_save_data.h"
#include "construction/scene_object_activation_controller.h"
#include "construction/scene_object_activator.h"
#include "construction/upgrade_activator.h"
#include "construction/upgrade_constructor.h"
#include "construction/wall_data.h"
#include "construction/wall_group.h"
#include "construction/walls_creator.h"
#include "frame/frame_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/player_types.h"
#include "product_definitions/product_definition_base.h"
#include "products/products_types.h"

using platform::Register;

namespace {

// The building a site belongs to: the nearest one above the site's object.
const platform::GameObject* OwnerBuildingOf(const platform::GameObject& site) {
    // Starts at the parent, so a building component on the site's own object does not count as its
    // owner.
    for (const platform::GameObject* holder = site.Parent(); holder; holder = holder->Parent()) {
        if (holder->GetComponent<BuildingBase>())
            return holder;
    }
    // Null means that no building stands above the site. The check below reads it in two ways: for
    // the dependent it ends the check, for a listed site it counts as not seen, except in a
    // template.
    return nullptr;
}

// A payment refreshes only its own building and the buildings inside it, so a site elsewhere would be
// looked at again only after a restart.
void CheckDependenciesAreSeen(const platform::Component& component, const platform::RuleScope& scope,
                              std::vector<platform::RuleFinding>& findings) {
    // Searches upwards from the dependency for the site it holds back. If there is none, home
    // stays null as well and the check ends before dependent is used again.
    const ConstructorBase* dependent = component.GetComponentInParent<ConstructorBase>();
    const platform::GameObject* home = dependent ? OwnerBuildingOf(dependent->GetGameObject()) : nullptr;
    if (!home)
        return;  // no site to depend, or in a template whose copies go under buildings not known here
    // The cast is unchecked and holds because this function is registered for
    // ConstructorDependency alone. Registering it for a type that does not derive from that would
    // be undefined behaviour.
    const auto& listed = static_cast<const ConstructorDependency&>(component).constructors;
    // Counts by index because the finding's path names the position in the list: empty entries are
    // skipped but still counted, so a problem in the third entry is reported as
    // fields/constructors/2.
    for (size_t i = 0; i < listed.size(); ++i) {
        const ConstructorBase* site = listed[i].Get();
        if (!site)
            continue;
        const platform::GameObject* owner = OwnerBuildingOf(site->GetGameObject());
        bool seen = false;
        // Climbs from the dependent's building to the root and looks for the listed site's
        // building. With a shop inside a mall, a dependent in the shop may wait for sites of the
        // shop or the mall, but not for one in a neighbouring kiosk or in a building inside the
        // shop. A null owner never matches, as the loop ends before above becomes null.
        for (const platform::GameObject* above = home; above && !seen; above = above->Parent())
            seen = above == owner;
        // In a template, a listed site without a building may still get one when the template is
        // copied, so it is let pass. Outside a template it is reported.
        if (seen || (!owner && scope.inTemplate))
            continue;
        // Each unseen entry gets its own finding, so one component can produce several.
        findings.push_back(
            {fmt::format("fields/constructors/{}", i),
             fmt::format("ConstructorDependency of '{}' waits for '{}', which is neither in its "
                         "building '{}' nor in a building around it: building it would show "
                         "'{}' only after a restart",
                         dependent->GetGameObject().Name(), site->GetGameObject().Name(), home->Name(),
                         dependent->GetGameObject().Name())});
    }
}

}  // namespace

void RegisterConstructionTypes() {
    // The modules this one builds on go first, so that bases such as ConstructorBase, which are
    // not registered here, are known before a type below names them.
    RegisterFrameTypes();
    RegisterProductsTypes();
    RegisterPlayerTypes();
    RegisterBuildingTreeTypes();

    // Sites.
    Register<Constructor>("Constructor", "Tarn.Engines.IAE.Main.Constructor")
        .Base<ConstructorBase>()
        .Field("focusWhenUnlocked", &Constructor::focusWhenUnlocked)
        .Field("isVisible", &Constructor::isVisible);
    // Lists only its own field; focusWhenUnlocked and isVisible belong to Constructor, registered
    // just above as its base. A field added to a class needs a line in the chain of that class,
    // not in those of its subclasses.
    Register<IndexedConstructor>("IndexedConstructor", "IndexedConstructor")
        .Base<Constructor>()
        .Field("machineIndex", &IndexedConstructor::machineIndex);
    Register<UpgradeConstructor>("UpgradeConstructor", "UpgradeConstructor").Base<Constructor>();

    // Dependencies.
    Register<ConstructorDependency>("ConstructorDependency", "Tarn.Engines.IAE.Main.ConstructorDependency")
        .Base<DependencyBase>()
        .RequiresCheck("sites its own building refreshes", CheckDependenciesAreSeen,
                       platform::RuleSeverity::Warning)
        .Field("constructors", &ConstructorDependency::constructors);
    Register<ConstructorPrefsDefinition>("ConstructorPrefsDefinition", "ConstructorPrefsDefinition")
        .Field("key", &ConstructorPrefsDefinition::key)
        .Field("value", &ConstructorPrefsDefinition::value);
    Register<ConstructorPrefsDependency>("ConstructorPrefsDependency", "ConstructorPrefsDependency")
        .Base<DependencyBase>()
        .Field("definitons", &ConstructorPrefsDependency::definitons);

    // Activators.
    Register<SceneObjectActivator>("SceneObjectActivator", "Tarn.Engines.IAE.Main.SceneObjectActivator")
        .Base<ActivatorBase>()
        .Field("objects", &SceneObjectActivator::objects);
    Register<SceneObjectActivationController>("SceneObjectActivationController",
                                              "Tarn.Engines.IAE.Main.SceneObjectActivationController")
        .Base<ActivatorBase>()
        .Field("activateObjects", &SceneObjectActivationController::activateObjects)
        .Field("deactivateObjects", &SceneObjectActivationController::deactivateObjects);
    // This type and the next add no fields of their own, but are still registered so that
    // reflection knows them by name and by base.
    Register<EventActivator>("EventActivator", "EventActivator").Base<ActivatorBase>();
    Register<UpgradeActivator>("UpgradeActivator", "UpgradeActivator").Base<ActivatorBase>();

    // The world's start and the price displays.
    // The world grows from its root building template: without one, nothing is ever built.
    Register<Floors>("Floors", "Tarn.Engines.IAE.Base.Floors")
        .Field("shops", &Floors::shops)
        .RequiresField("shops");
    Register<ConstructorUI>("ConstructorUI", "Tarn.Engines.IAE.Main.ConstructorUI")
        .Field("moneyText", &ConstructorUI::moneyText);
    Register<ConstructorItemUI>("ConstructorItemUI", "Tarn.Engines.IAE.Base.ConstructorItemUI")
        .Field("productImage", &ConstructorItemUI::productImage)
        .Field("amountText", &ConstructorItemUI::amountText);

    // Product-paid sites and what they store.
    Register<RequirementItem>("RequirementItem", "RequirementItem")
        .Field("productDefinition", &RequirementItem::productDefinition)
        .Field("amount", &RequirementItem::amount);
    Register<RequirementsSaveData>("RequirementsSaveData", "RequirementsSaveData")
        .Field("items", &RequirementsSaveData::items);
    // Must sit below a Constructor. isPermanent is not among the fields listed here, so it has to
    // come from the base; a value other than true gives only a warning. A rule on an inherited
    // field like this one depends on the base keeping that field's name.
    Register<ConstructorProductInteractor>("ConstructorProductInteractor",
                                           "Tarn.Engines.IAE.Base.ConstructorProductInteractor")
        .Base<StorableBehaviour>()
        .RequiresInParent<Constructor>()
        .RequiresTrue("isPermanent", platform::RuleSeverity::Warning)
        .Field("uiContents", &ConstructorProductInteractor::uiContents)
        .Field("constructorItemUITemplate", &ConstructorProductInteractor::constructorItemUITemplate)
        .Field("moneySprite", &ConstructorProductInteractor::moneySprite)
        .Field("requirements", &ConstructorProductInteractor::requirements)
        .Field("moneyAmount", &ConstructorProductInteractor::moneyAmount)
        .Field("tickDuration", &ConstructorProductInteractor::tickDuration)
        .Field("moneyForOneTick", &ConstructorProductInteractor::moneyForOneTick)
        .Field("productTickDuration", &ConstructorProductInteractor::productTickDuration)
        .Field("isInteracting", &ConstructorProductInteractor::isInteracting);

    // Walls and floors: authoring aids that remove themselves after the first frame.
    Register<WallsCreator>("WallsCreator", "WallsCreator")
        .Field("height", &WallsCreator::height)
        .Field("thickness", &WallsCreator::thickness);
    Register<WallGroup>("WallGroup", "WallGroup")
        .Field("height", &WallGroup::height)
        .Field("thickness", &WallGroup::thickness)
        .Field("wallLenght", &WallGroup::wallLenght);
    // WallsCreator, WallGroup and WallData name no common base, so height and thickness are
    // registered for each of them, and a new shared field has to be added in all three places.
    Register<WallData>("WallData", "WallData")
        .Field("height", &WallData::height)
        .Field("thickness", &WallData::thickness)
        .Field("wallMesh", &WallData::wallMesh);
    Register<FloorData>("FloorData", "FloorData")
        .Field("yOffset", &FloorData::yOffset)
        .Field("thickness", &FloorData::thickness);
}
