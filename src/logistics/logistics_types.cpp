/*
 * Describes the logistics components to the reflection registry: the names of their fields and
 * operations, and the rules a scene or template using them has to meet. RegisterLogisticsTypes
 * first registers the platform and game modules these types build on, then its own types. Most
 * rules are declared by name in the registration chains. Three need code of their own: these check
 * functions read a component, and where needed the objects around it, and append a finding for
 * each problem without changing anything they look at.
 */
#include "logistics/logistics_types.h"

#include <utility>

#include <fmt/format.h>

#include "actors/actors_types.h"
#include "actors/oil_shop.h"
#include "factories/factories_types.h"
#include "frame/frame_types.h"
#include "frame/storage_scope.h"
#include "fuel/fuel_types.h"
#include "logistics/crane_area.h"
#include "logistics/forklift.h"
#include "logistics/forklift_holder.h"
#include "logistics/forklift_upgrade_popup.h"
#include "logistics/froklift_popup_interactor.h"
#include "logistics/hangar.h"
#include "logistics/truck_area.h"
#include "money/money_stacker_generic.h"
#include "money/money_types.h"
#include "oilfield/oilfield_types.h"
#include "platform/animation/animation_types.h"
#include "platform/cameras/cameras_types.h"
#include "platform/media/media_types.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_types.h"
#include "player/player_oil.h"
#include "player/player_types.h"
#include "product_definitions/product_definition_base.h"
#include "products/product_container.h"
#include "products/product_container_base.h"
#include "products/products_types.h"

using platform::Register;
using platform::RuleSeverity;

namespace {

// The forklift is left only through the HUD button it finds by name in the scene.
void CheckExitButton(const platform::Component& component, const platform::RuleScope& scope,
                     std::vector<platform::RuleFinding>& findings) {
    if (scope.sceneRoots.empty())
        return;  // a library: the scene it will be used in is not known
    // The result only ever turns true, so one object of that name anywhere under the scene's roots
    // is enough, and further ones make no difference.
    bool found = false;
    platform::ForEachObjectIn(scope.sceneRoots, [&](const platform::GameObject& object) {
        found = found || object.Name() == Forklift::kExitButtonName;
    });
    if (!found) {
        // The first part is empty because no field of the forklift is at fault: what is missing is
        // an object of the scene. The other two checks name a field there.
        findings.push_back(
            {"", fmt::format("{} is left only through the scene's object named \"{}\", and the "
                             "scene has none",
                             component.GetType().name, Forklift::kExitButtonName)});
    }
}

// Entering is on every touch of the player's body, so a player put down touching the forklift gets in again.
constexpr float kExitClearance = 1.0f;

// Puts a sphere of kExitClearance around the exit point and tests it against the solid colliders
// of the forklift's object tree. An exit point 0.8 m from the nearest solid surface is reported,
// one 1.2 m away is not.
void CheckExitClear(const platform::Component& component, const platform::RuleScope&,
                    std::vector<platform::RuleFinding>& findings) {
    // The cast is unchecked, so this function may be attached only to Forklift's registration. An
    // unset exit point gives no finding here, because RequiresField("exitPosition") covers that
    // case.
    const platform::Transform* exit = static_cast<const Forklift&>(component).exitPosition.Get();
    if (!exit)
        return;
    const platform::WorldShape around = platform::WorldShape::Sphere(exit->Position(), kExitClearance);
    bool touches = false;
    platform::ForEachObjectIn(component.GetGameObject(), [&](const platform::GameObject& object) {
        for (const platform::Collider* collider : object.GetComponents<platform::Collider>()) {
            // Triggers may reach over the exit point: the rule is about solid colliders, and the
            // finding says so.
            if (collider->isTrigger)
                continue;
            const platform::WorldShape shape = collider->ComputeWorldShape();
            // The finite test has to stand first: a shape with an infinite or undefined size or
            // position gives no meaningful overlap, and the short circuit keeps it out of
            // Overlaps.
            touches = touches || (platform::IsFinite(shape) && platform::Overlaps(shape, around));
        }
    });
    // One finding for the whole forklift, however many of its colliders reach into the sphere.
    if (touches) {
        findings.push_back(
            {"fields/exitPosition",
             fmt::format("Forklift puts the player down within {} m of its own solid collider, "
                         "which the player would touch and enter again at once",
                         kExitClearance)});
    }
}

// The crane pays for a barrel by its definition's price; the forks take these kinds to its drop zone.
void CheckPricedDropKinds(const platform::Component& component, const platform::RuleScope&,
                          std::vector<platform::RuleFinding>& findings) {
    // Valid only for a ForkliftHolder, as the cast is unchecked; the check belongs to that type's
    // registration alone.
    const auto& holder = static_cast<const ForkliftHolder&>(component);
    // Each kind is paired with its registered field name, so a finding can point at the exact
    // field. A new kind meant for the crane's drop zone needs its own entry here, and its string
    // has to match the one given to Field below.
    const std::pair<const char*, const platform::Ref<ProductDefinition>*> kinds[] = {
        {"greenProductDefinition", &holder.greenProductDefinition},
        {"redProductDefinition", &holder.redProductDefinition},
        {"blueProductDefinition", &holder.blueProductDefinition}};
    for (const auto& [field, kind] : kinds) {
        // A kind left unset is passed over: no rule of the holder requires these fields, and there
        // is no price to look at.
        const ProductDefinition* definition = kind->Get();
        if (!definition)
            continue;
        // The cast gives null for a definition that is not a PricedProductDefinition, which lets
        // the message tell two cases apart. A price of 5 passes, a price of 0 is reported as "a
        // price of 0 or less", and a definition of another type as "no price".
        const auto* priced = dynamic_cast<const PricedProductDefinition*>(definition);
        if (priced && priced->price > 0)
            continue;
        findings.push_back(
            {fmt::format("fields/{}", field),
             fmt::format("ForkliftHolder takes '{}' to the crane's drop zone, which pays by price, "
                         "and it has {}",
                         definition->Name(), priced ? "a price of 0 or less" : "no price")});
    }
}

}  // namespace

// The other modules come first because the chains below refer to their classes, such as
// platform::Collider in the requirements and StorableBehaviour as Hangar's base. A new type here
// that uses a class of another module needs that module's call in this list.
void RegisterLogisticsTypes() {
    platform::RegisterAnimationTypes();
    platform::RegisterCamerasTypes();
    platform::RegisterMediaTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterUiTypes();
    RegisterFrameTypes();
    RegisterActorsTypes();
    RegisterPlayerTypes();
    RegisterProductsTypes();
    RegisterMoneyTypes();
    RegisterOilfieldTypes();
    RegisterFactoriesTypes();
    RegisterFuelTypes();

    using Definition = ForkliftUpgradePopup::ForkliftUpgradeDefinitons;

    // Both custom checks only warn. The three entries asked of `upgradeBodies` agree with
    // ForkliftUpgradePopup::kMostLevels, by which the popup offers levels 0 to 2; a change to one
    // number calls for a look at the other.
    Register<Forklift>("Forklift", "Forklift")
        .RequiresCheck("the scene's exit button", CheckExitButton, RuleSeverity::Warning)
        .RequiresCheck("an exit point clear of the forklift", CheckExitClear, RuleSeverity::Warning)
        .RequiresOnObject<platform::Rigidbody>()
        .RequiresOnObject<platform::Collider>()
        .Field("player", &Forklift::player)
        .Field("exitPosition", &Forklift::exitPosition)
        .Field("rBody", &Forklift::rBody)
        .Field("state", &Forklift::state)
        .Field("currentSpeed", &Forklift::currentSpeed)
        .Field("angle", &Forklift::angle)
        .Field("forward", &Forklift::forward)
        .Field("speed", &Forklift::speed)
        .Field("exitButton", &Forklift::exitButton)
        .Field("drivingPlayer", &Forklift::drivingPlayer)
        .Field("shop", &Forklift::shop)
        .Field("forkliftAura", &Forklift::forkliftAura)
        .Field("maxSpeeds", &Forklift::maxSpeeds)
        .Field("maxBackSpeed", &Forklift::maxBackSpeed)
        .Field("accelerations", &Forklift::accelerations)
        .Field("deceleration", &Forklift::deceleration)
        .Field("angularAccelerations", &Forklift::angularAccelerations)
        .Field("upgradeBodies", &Forklift::upgradeBodies)
        .Field("carStartSound", &Forklift::carStartSound)
        .Field("carStopSound", &Forklift::carStopSound)
        .Operation("SetLevel", &Forklift::SetLevel)
        .Operation("Land", &Forklift::Land)
        .Operation("OnGearChangeButtonClicked", &Forklift::OnGearChangeButtonClicked)
        .RequiresField("exitPosition")
        .RequiresEntries("upgradeBodies", 3);
    // The holder has to sit below a Forklift and needs a collider on its own object, since its
    // work starts from trigger contacts. Only the pallet container is required. The name
    // "_dropZoneInteracting" differs from the member's, and it is the string that reflection
    // knows.
    Register<ForkliftHolder>("ForkliftHolder", "ForkliftHolder")
        .RequiresCheck("priced kinds for the crane's drop zone", CheckPricedDropKinds, RuleSeverity::Warning)
        .RequiresInParent<Forklift>()
        .RequiresOnObject<platform::Collider>()
        .Field("forkliftPalletteContainer", &ForkliftHolder::forkliftPalletteContainer)
        .Field("gasProductDefinition", &ForkliftHolder::gasProductDefinition)
        .Field("greenProductDefinition", &ForkliftHolder::greenProductDefinition)
        .Field("redProductDefinition", &ForkliftHolder::redProductDefinition)
        .Field("blueProductDefinition", &ForkliftHolder::blueProductDefinition)
        .Field("carTireDefinition", &ForkliftHolder::carTireDefinition)
        .PrivateField("_dropZoneInteracting", &ForkliftHolder::mDropZoneInteracting)
        .Field("stackSound", &ForkliftHolder::stackSound)
        .Field("releaseSound", &ForkliftHolder::releaseSound)
        .RequiresField("forkliftPalletteContainer");
    // Registered ahead of the popup, whose `definitions` list is made of these entries. The second
    // name carries the outer class, as the type is nested in it.
    Register<Definition>("ForkliftUpgradeDefinitons", "ForkliftUpgradePopup.ForkliftUpgradeDefinitons")
        .Field("sprite", &Definition::sprite)
        .Field("price", &Definition::price)
        .Field("salePrice", &Definition::salePrice);
    // Only the three buttons are required; Refresh skips other widgets left unset, and without
    // `insideRect` the popup closes at once instead of shrinking. `forklift` is looked up again at
    // each opening, so a value set beforehand does not last. The popup's code attaches no handlers
    // to its buttons: the two click methods and hideClass are offered by name as operations, so
    // renaming one of those strings breaks whatever refers to it.
    Register<ForkliftUpgradePopup>("ForkliftUpgradePopup", "ForkliftUpgradePopup")
        .Field("definitions", &ForkliftUpgradePopup::definitions)
        .Field("insideRect", &ForkliftUpgradePopup::insideRect)
        .Field("buyButton", &ForkliftUpgradePopup::buyButton)
        .Field("rewardButton", &ForkliftUpgradePopup::rewardButton)
        .Field("maxButton", &ForkliftUpgradePopup::maxButton)
        .Field("currentLevelText", &ForkliftUpgradePopup::currentLevelText)
        .Field("upgradeLevelText", &ForkliftUpgradePopup::upgradeLevelText)
        .Field("buyText", &ForkliftUpgradePopup::buyText)
        .Field("rewardText", &ForkliftUpgradePopup::rewardText)
        .Field("currentImage", &ForkliftUpgradePopup::currentImage)
        .Field("upgradeImage", &ForkliftUpgradePopup::upgradeImage)
        .Field("arrowObject", &ForkliftUpgradePopup::arrowObject)
        .Field("forklift", &ForkliftUpgradePopup::forklift)
        .Operation("OnBuyClick", &ForkliftUpgradePopup::OnBuyClick)
        .Operation("OnRewardedClick", &ForkliftUpgradePopup::OnRewardedClick)
        .Operation("hideClass", &ForkliftUpgradePopup::hideClass)
        .RequiresField("buyButton")
        .RequiresField("rewardButton")
        .RequiresField("maxButton");
    // The collider is what brings the enter and leave contacts. A pad set up with `canOpen` false
    // opens nothing until the player has touched it and left once, as leaving sets the flag.
    Register<FrokliftPopupInteractor>("FrokliftPopupInteractor", "FrokliftPopupInteractor")
        .RequiresOnObject<platform::Collider>()
        .Field("canOpen", &FrokliftPopupInteractor::canOpen);
    // RequiresField takes the registered string, not the member's name: the stacker is
    // "MoneyStackerGeneric" here while its member is `moneyStacker`. CraneArea registers its own
    // stacker with a small first letter, so the two strings are not interchangeable.
    Register<TruckArea>("TruckArea", "TruckArea")
        .PrivateField("_container", &TruckArea::mContainer)
        .PrivateField("_truckAvailable", &TruckArea::mTruckAvailable)
        .Field("MoneyStackerGeneric", &TruckArea::moneyStacker)
        .Field("truckCapacity", &TruckArea::truckCapacity)
        .Field("truck", &TruckArea::truck)
        .Field("truckStartTransform", &TruckArea::truckStartTransform)
        .Field("truckEndTransform", &TruckArea::truckEndTransform)
        .RequiresField("MoneyStackerGeneric")
        .RequiresField("truck")
        .RequiresField("truckStartTransform")
        .RequiresField("truckEndTransform");
    // Registering a field does not make it required; that takes a RequiresField line with the same
    // string. The crane's moving parts, positions, templates and money stacker have one.
    // `ActiveShip`, `ActiveShipContainer`, `DropZoneContainer` and `currentTreasureChest` have
    // none and may be empty, and neither do the times, capacities and other plain values.
    Register<CraneArea>("CraneArea", "CraneArea")
        .Field("craneAreaState", &CraneArea::craneAreaState)
        .Field("CraneRotator", &CraneArea::CraneRotator)
        .Field("CraneHook", &CraneArea::CraneHook)
        .Field("HookUpTransform", &CraneArea::HookUpTransform)
        .Field("HookDownTransform", &CraneArea::HookDownTransform)
        .Field("HookShipDownTransform", &CraneArea::HookShipDownTransform)
        .Field("RotatorShipRotation", &CraneArea::RotatorShipRotation)
        .Field("RotatorDropZoneRotation", &CraneArea::RotatorDropZoneRotation)
        .Field("BarrelOnHookTransform", &CraneArea::BarrelOnHookTransform)
        .Field("ShipTemplate", &CraneArea::ShipTemplate)
        .Field("VipShip", &CraneArea::VipShip)
        .Field("ShipInitTransform", &CraneArea::ShipInitTransform)
        .Field("ShipParkedTransform", &CraneArea::ShipParkedTransform)
        .Field("ShipLeftTransform", &CraneArea::ShipLeftTransform)
        .Field("ActiveShip", &CraneArea::ActiveShip)
        .Field("ActiveShipContainer", &CraneArea::ActiveShipContainer)
        .Field("DropZoneContainer", &CraneArea::DropZoneContainer)
        .Field("shipCapacity", &CraneArea::shipCapacity)
        .Field("moneyStackerGeneric", &CraneArea::moneyStackerGeneric)
        .Field("ShipComeToHarbourTime", &CraneArea::ShipComeToHarbourTime)
        .Field("ShipLeaveTime", &CraneArea::ShipLeaveTime)
        .Field("craneRotateTime", &CraneArea::craneRotateTime)
        .Field("craneHookDownTime", &CraneArea::craneHookDownTime)
        .Field("vipProbability", &CraneArea::vipProbability)
        .Field("isVip", &CraneArea::isVip)
        .Field("treasureChestTemplate", &CraneArea::treasureChestTemplate)
        .Field("treasureChestInitTransform", &CraneArea::treasureChestInitTransform)
        .Field("currentTreasureChest", &CraneArea::currentTreasureChest)
        .Field("treasureMoneyAmount", &CraneArea::treasureMoneyAmount)
        .RequiresField("CraneRotator")
        .RequiresField("CraneHook")
        .RequiresField("HookUpTransform")
        .RequiresField("HookDownTransform")
        .RequiresField("HookShipDownTransform")
        .RequiresField("RotatorShipRotation")
        .RequiresField("RotatorDropZoneRotation")
        .RequiresField("BarrelOnHookTransform")
        .RequiresField("ShipTemplate")
        .RequiresField("VipShip")
        .RequiresField("ShipInitTransform")
        .RequiresField("ShipParkedTransform")
        .RequiresField("ShipLeftTransform")
        .RequiresField("moneyStackerGeneric")
        .RequiresField("treasureChestTemplate")
        .RequiresField("treasureChestInitTransform");
    // The name rule is the one in this function given Refusal; the custom checks above it only
    // warn. `plane` and `flightPos` are required because TakeOffCR would otherwise skip the flight
    // and still erase the store. `vcam` and `animator` may be left empty: the routine takes the
    // live camera itself when it finds a CameraBrain, and without an animator it just leaves the
    // door alone.
    Register<Hangar>("Hangar", "Hangar")
        .Base<StorableBehaviour>()
        .RequiresUniqueNameWithin<StorageScope>("building", platform::RuleSeverity::Refusal, "isPermanent")
        .Field("vcam", &Hangar::vcam)
        .Field("plane", &Hangar::plane)
        .Field("animator", &Hangar::animator)
        .Field("flightPos", &Hangar::flightPos)
        .Operation("Upgrade", &Hangar::Upgrade)
        .Operation("LoadUpgrades", &Hangar::LoadUpgrades)
        .RequiresField("plane")
        .RequiresField("flightPos");
}
