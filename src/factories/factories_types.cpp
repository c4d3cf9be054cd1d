/*
 * Registers the factory components with the platform's type registry, giving their fields,
 * operations and setup rules names. The functions ahead of the registration inspect one component
 * and what surrounds it: those attached through RequiresCheck append a finding and carry a
 * severity, while the one attached through Requires answers with a text, or with nothing when the
 * setup is acceptable. RegisterFactoriesTypes registers the modules it builds on first and then
 * its own classes, each base from this module ahead of the classes that name it.
 */
#include "factories/factories_types.h"

#include <fmt/format.h>

#include "construction/construction_types.h"
#include "factories/barrel_arm.h"
#include "factories/factory_sequencer.h"
#include "factories/output_machine.h"
#include "factories/pallette.h"
#include "factories/pallette_factory_sequencer.h"
#include "factories/plastic_pallette.h"
#include "factories/robotic_arm.h"
#include "factories/robotic_arm_plastic.h"
#include "factories/shelf_sequencer.h"
#include "factories/tire_factory.h"
#include "frame/frame_types.h"
#include "frame/storage_scope.h"
#include "oilfield/oil_tank.h"
#include "oilfield/oilfield_types.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/media/media_types.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/reflection/type_info.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/carry_product_sequencer.h"
#include "products/inhole_product_container.h"
#include "products/product_capacity_canvas.h"
#include "products/product_container.h"
#include "products/product_container_sequencer_base.h"
#include "products/products_types.h"

using platform::Register;
using platform::RuleSeverity;

namespace {

// The arm only grabs a barrel that has settled in its hole, and only these layouts ever settle one.
void CheckInputHoleSettles(const platform::Component& component, const platform::RuleScope&,
                           std::vector<platform::RuleFinding>& findings) {
    // The cast from Component is unchecked, so this function may only be attached to BarrelArm or
    // to classes derived from it. The message takes its name from GetType(), so it shows the
    // component's own class and not the one the cast names.
    const InholeProductContainer* hole =
        static_cast<const BarrelArm&>(component).inholeProductContainer.Get();
    // An unset hole is passed over here because it is a different mistake: RoboticArm and
    // RoboticArmPlastic each demand the field through RequiresField.
    if (!hole)
        return;
    // The layout is looked for on the hole's object, not on the arm's. Either of the two layouts
    // is enough, and the object's name goes into the message so that the right one can be found in
    // the scene.
    const platform::GameObject& object = hole->GetGameObject();
    if (object.GetComponent<FactorySequencer>() || object.GetComponent<CarryProductSequencer>())
        return;
    findings.push_back({"fields/inholeProductContainer",
                        fmt::format("{} grabs only barrels that have settled, and the layout of '{}' never "
                                    "settles one: give it a FactorySequencer or a CarryProductSequencer",
                                    component.GetType().name, object.Name())});
}

// A permanent container restores its products itself; a saved count beside it would add them again.
void CheckSavedCountBesidePermanentContainer(const platform::Component& component, const platform::RuleScope&,
                                             std::vector<platform::RuleFinding>& findings) {
    // Attached to PalletteFactorySequencer alone, which the unchecked cast depends on.
    const auto& layout = static_cast<const PalletteFactorySequencer&>(component);
    if (!layout.saveData)
        return;
    // Looks at a single container on the layout's object; CountedStackIsNotAlsoPermanent goes
    // through all of them. An object without a container passes, since nothing there could restore
    // products a second time.
    const ProductContainerBase* container = layout.GetGameObject().GetComponent<ProductContainerBase>();
    if (!container || !container->isPermanent)
        return;
    // With a stock of 8, the container would bring back 8 and the saved count another 8, giving
    // 16. The finding is placed on saveData, the switch on this component that resolves the clash;
    // the other way out is the container's isPermanent.
    findings.push_back(
        {"fields/saveData",
         "PalletteFactorySequencer saves its count beside a permanent container, which restores "
         "its products itself: the stock would double at every start; keep one of the two"});
}

// The pallet's load sits in a container on a child; without one the pallet carries nothing.
void CheckPalletHasLoad(const platform::Component& component, const platform::RuleScope&,
                        std::vector<platform::RuleFinding>& findings) {
    // The pallet's own FindLoad decides what counts as a load; the check adds no search of its
    // own.
    if (static_cast<const Pallette&>(component).FindLoad())
        return;
    // The path is empty because the finding concerns the pallet's children and not one of its
    // fields, unlike the other findings, which name a field under "fields/".
    findings.push_back(
        {"", fmt::format("{} has no ProductContainer among its children; it would carry nothing",
                         component.GetType().name)});
}

// A saved count is rebuilt from the definition at every start; without one the stock is lost.
void CheckSavedCountHasDefinition(const platform::Component& component, const platform::RuleScope&,
                                  std::vector<platform::RuleFinding>& findings) {
    const auto& layout = static_cast<const PalletteFactorySequencer&>(component);
    // Only one combination is reported, saveData on with no definition. A layout that saves
    // nothing may leave the definition unset, and one that has a definition may save or not.
    if (!layout.saveData || layout.definition)
        return;
    findings.push_back({"fields/definition",
                        "PalletteFactorySequencer saves a stack count but has no 'definition' to recreate it "
                        "from: the stored stock would be lost at every start"});
}

}  // namespace

namespace {

// Both restore at every start, from their own keys, onto the same container: the stock would double.
std::string CountedStackIsNotAlsoPermanent(const PalletteFactorySequencer& layout) {
    // Without a saved count there is only one source of products at a start, so permanent
    // containers are fine and need not be searched.
    if (!layout.saveData)
        return {};
    // Goes through every container on the object, since one permanent container among several is
    // enough to bring products back twice. The search stops at the first one found.
    for (const auto* container : layout.GetGameObject().GetComponents<ProductContainerBase>()) {
        if (container->isPermanent) {
            return "PalletteFactorySequencer with 'saveData' restores its count onto a container that is "
                   "permanent and restores its products too, doubling the stock at every start; keep one of "
                   "the two";
        }
    }
    return {};
}

}  // namespace

// Each Field pairs a name with a member pointer. Members without such a line, like BarrelArm's
// _barrelItemOnHand and handAnimPlaying, are run-time state and stay outside the registered
// fields, so ComponentExtensions::GetCopyOf, which walks those fields, does not copy them. A new
// authored member needs its own line here to be included.
void RegisterFactoriesTypes() {
    // The modules that the factory classes draw on go first, before a class below names a base or
    // a required component that comes from elsewhere.
    platform::RegisterAnimationTypes();
    platform::RegisterMediaTypes();
    platform::RegisterPhysicsTypes();
    RegisterFrameTypes();
    RegisterProductsTypes();
    RegisterConstructionTypes();
    RegisterOilfieldTypes();

    // Layouts.
    Register<FactorySequencer>("FactorySequencer", "FactorySequencer")
        .Base<ProductContainerSequencerBase>()
        .Field("_stackingOffsetY", &FactorySequencer::_stackingOffsetY)
        .Field("_stackingOffsetX", &FactorySequencer::_stackingOffsetX)
        .Field("_stackingOffsetZ", &FactorySequencer::_stackingOffsetZ)
        .Field("xStackingLimit", &FactorySequencer::xStackingLimit)
        .Field("zStackingLimit", &FactorySequencer::zStackingLimit)
        .Field("capacity", &FactorySequencer::capacity);
    // Offsets, stacking limits and capacity come with the FactorySequencer base, so only the
    // saving fields are listed. The clash with a permanent container is covered by two rules: the
    // check reports it on the saveData field, and the Requires function at the end extends the
    // search to every container on the object. Both checks are refusals because the stock itself
    // would come out wrong.
    Register<PalletteFactorySequencer>("PalletteFactorySequencer", "PalletteFactorySequencer")
        .Base<FactorySequencer>()
        .RequiresCheck("a saved count only beside a container that is not permanent",
                       CheckSavedCountBesidePermanentContainer, RuleSeverity::Refusal)
        .RequiresCheck("a definition to recreate a saved count from", CheckSavedCountHasDefinition,
                       RuleSeverity::Refusal)
        .Field("saveData", &PalletteFactorySequencer::saveData)
        .Field("definition", &PalletteFactorySequencer::definition)
        .Field("unique_name", &PalletteFactorySequencer::unique_name)
        .Requires(CountedStackIsNotAlsoPermanent);
    // Builds on the general sequencer base and not on FactorySequencer, so it has none of that
    // class's offset or limit fields. CheckInputHoleSettles does not accept it either: an arm
    // whose input hole has only this layout gets the warning.
    Register<ShelfSequencer>("ShelfSequencer", "ShelfSequencer")
        .Base<ProductContainerSequencerBase>()
        .Field("nodes", &ShelfSequencer::nodes);

    // Pallets: a pallet is a product and carries its load in a child container.
    Register<Pallette>("Pallette", "Pallette")
        .RequiresOnObject<ProductItem>()
        .RequiresCheck("a child container for the load", CheckPalletHasLoad, RuleSeverity::Refusal)
        .Field("BarrelContainer", &Pallette::BarrelContainer)
        .Field("barrelCapacity", &Pallette::barrelCapacity);
    // Adds just the link to its arm; the load container and the barrel capacity are registered on
    // Pallette.
    Register<PlasticPallette>("PlasticPallette", "PlasticPallette")
        .Base<Pallette>()
        .Field("roboticArmPlastic", &PlasticPallette::roboticArmPlastic);

    // Production. The arm's work loop is its own animator's track, whose events reach the arm's object.
    Register<BarrelArm>("BarrelArm", "BarrelArm")
        .RequiresCheck("an input hole whose layout settles barrels", CheckInputHoleSettles,
                       RuleSeverity::Warning)
        .Field("inholeProductContainer", &BarrelArm::inholeProductContainer)
        .Field("roboticHand", &BarrelArm::roboticHand)
        .Field("handPlacement", &BarrelArm::handPlacement)
        .Field("oilPerPump", &BarrelArm::oilPerPump)
        .Field("roboticArmAnimator", &BarrelArm::roboticArmAnimator);
    // The animator must sit on the arm's own object because its track events are delivered there,
    // and Grab and Release are registered as operations under the names that go with them.
    // mainLaneParts and mainLaneConstantTimePerLane have no RequiresField, so these rules accept
    // an arm that leaves them at their defaults.
    Register<RoboticArm>("RoboticArm", "RoboticArm")
        .Base<BarrelArm>()
        .RequiresOnObject<platform::Animator>()
        .RequiresField("tank")
        .RequiresField("inholeProductContainer")
        .RequiresField("startTransform")
        .RequiresField("palletteDefinition")
        .Field("startTransform", &RoboticArm::startTransform)
        .Field("tank", &RoboticArm::tank)
        .Field("palletteDefinition", &RoboticArm::palletteDefinition)
        .Field("mainLaneParts", &RoboticArm::mainLaneParts)
        .Field("mainLaneConstantTimePerLane", &RoboticArm::mainLaneConstantTimePerLane)
        .Operation("Grab", &RoboticArm::Grab)
        .Operation("Release", &RoboticArm::Release)
        .Operation("RequestProduction", &RoboticArm::RequestProduction);
    // A machine's stored values are keyed by its bare object name, and the pallets' callbacks look for the
    // machine above them.
    Register<OutputMachine>("OutputMachine", "OutputMachine")
        .RequiresUniqueName(RuleSeverity::Refusal)
        .RequiresBelow("palletteContainer", RuleSeverity::Warning)
        .RequiresEntries("machineNodes", 6)
        .RequiresEntries("oilPipes", 3)
        .RequiresField("palletteContainer")
        .RequiresField("palletteDefinition")
        .RequiresField("fullBarrelDefinition")
        .Field("index", &OutputMachine::index)
        .Field("machineNodes", &OutputMachine::machineNodes)
        .Field("machineHandle", &OutputMachine::machineHandle)
        .Field("machineHandleHitTransform", &OutputMachine::machineHandleHitTransform)
        .Field("machineHandleIdleTransform", &OutputMachine::machineHandleIdleTransform)
        .Field("oilDropFx", &OutputMachine::oilDropFx)
        .Field("canRequest", &OutputMachine::canRequest)
        .Field("palletteContainer", &OutputMachine::palletteContainer)
        .Field("palletteDefinition", &OutputMachine::palletteDefinition)
        .Field("fullBarrelDefinition", &OutputMachine::fullBarrelDefinition)
        .Field("oilPipes", &OutputMachine::oilPipes)
        .Field("confettiFx", &OutputMachine::confettiFx)
        .Field("outputBarrelCapacity", &OutputMachine::outputBarrelCapacity)
        .Operation("Upgrade", &OutputMachine::Upgrade);
    // Shares BarrelArm's fields with RoboticArm but has its own needs: a pallet template and a
    // roll definition in place of a tank, a start transform and a pallet definition. The door,
    // belt and tank fill references are not required. Grab and Release are registered again with
    // this class's own functions, since BarrelArm declares them pure virtual and registers no
    // operations.
    Register<RoboticArmPlastic>("RoboticArmPlastic", "RoboticArmPlastic")
        .Base<BarrelArm>()
        .RequiresOnObject<platform::Animator>()
        .RequiresField("inholeProductContainer")
        .RequiresField("palletteTemplate")
        .RequiresField("plasticRollDefinition")
        .Field("plasticRollDefinition", &RoboticArmPlastic::plasticRollDefinition)
        .Field("plasticMachine", &RoboticArmPlastic::plasticMachine)
        .Field("plasticRollInitTransform", &RoboticArmPlastic::plasticRollInitTransform)
        .Field("plasticRollBeltEndTransform", &RoboticArmPlastic::plasticRollBeltEndTransform)
        .Field("plasticMachineDoor", &RoboticArmPlastic::plasticMachineDoor)
        .Field("plasticMachineDoorOpenTransform", &RoboticArmPlastic::plasticMachineDoorOpenTransform)
        .Field("plasticMachineDoorClosedTransform", &RoboticArmPlastic::plasticMachineDoorClosedTransform)
        .Field("palletteTemplate", &RoboticArmPlastic::palletteTemplate)
        .Field("palletteGenTransform", &RoboticArmPlastic::palletteGenTransform)
        .Field("palletteContainer", &RoboticArmPlastic::palletteContainer)
        .Field("oilTankFillAnimator", &RoboticArmPlastic::oilTankFillAnimator)
        .Field("maxVolume", &RoboticArmPlastic::maxVolume)
        .Operation("Grab", &RoboticArmPlastic::Grab)
        .Operation("Release", &RoboticArmPlastic::Release);
    // The forklift finds the factory by the tag on the factory's own object; the pallets look above them.
    Register<TireFactory>("TireFactory", "TireFactory")
        .Base<StorableBehaviour>()
        .RequiresUniqueNameWithin<StorageScope>("building", platform::RuleSeverity::Refusal, "isPermanent")
        .OwnsTag("TireFactory", true, RuleSeverity::Warning)
        .RequiresBelow("palletteContainer", RuleSeverity::Warning)
        .RequiresEntries("tireFactories", 3)
        .RequiresEntries("tankAnimators", 3)
        .RequiresEntries("factoryAnimators", 3)
        .RequiresField("palletteContainer")
        .Field("rightDoor", &TireFactory::rightDoor)
        .Field("leftDoor", &TireFactory::leftDoor)
        .Field("rightDoorOpenTransform", &TireFactory::rightDoorOpenTransform)
        .Field("rightDoorClosedTransform", &TireFactory::rightDoorClosedTransform)
        .Field("leftDoorOpenTransform", &TireFactory::leftDoorOpenTransform)
        .Field("leftDoorClosedTransform", &TireFactory::leftDoorClosedTransform)
        .Field("holeBarrelTransform", &TireFactory::holeBarrelTransform)
        .Field("tireFactories", &TireFactory::tireFactories)
        .Field("tankAnimators", &TireFactory::tankAnimators)
        .Field("factoryAnimators", &TireFactory::factoryAnimators)
        .Field("confettiFx", &TireFactory::confettiFx)
        .Field("_productCapacityCanvas", &TireFactory::_productCapacityCanvas)
        .Field("oilPerBarrel", &TireFactory::oilPerBarrel)
        .Field("palletteContainer", &TireFactory::palletteContainer)
        .Field("tireDefinition", &TireFactory::tireDefinition)
        .Field("palletteDefinition", &TireFactory::palletteDefinition)
        .Field("tireStartTransform", &TireFactory::tireStartTransform)
        .Field("tireEndTransform", &TireFactory::tireEndTransform);
}
