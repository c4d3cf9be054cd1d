/*
 * Registers the fuel-sales component classes with the reflection registry: their fields, their
 * operations and the rules a configured scene must meet. RegisterFuelTypes first registers the
 * subsystems whose types these classes refer to, then the classes themselves. Two rules need
 * geometry instead of a plain presence test, so they are functions handed to the Pump and
 * GasStation registrations. Each receives one component, measures its placement in world x and z
 * with height left out, and appends a finding when the layout would stall the cars or send a held
 * gun back. Both are registered as warnings.
 */
#include "fuel/fuel_types.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "construction/construction_types.h"
#include "factories/factories_types.h"
#include "factories/factory_sequencer.h"
#include "frame/storable_behaviour.h"
#include "frame/storage_scope.h"
#include "fuel/barrel_roll.h"
#include "fuel/barrel_storage.h"
#include "fuel/car_washer.h"
#include "fuel/customer_car.h"
#include "fuel/empty_barrel.h"
#include "fuel/fuel_tank.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "fuel/pump_trigger.h"
#include "money/money_stacker_generic.h"
#include "money/money_types.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/media/media_types.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/navigation/navigation_types.h"
#include "platform/navigation/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"
#include "player/player_types.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_capacity_canvas.h"
#include "products/products_types.h"

using platform::Register;

namespace {

// A car is sent only once the one before has entered the station's trigger, so the trigger must lie on the
// way the cars come in, past the point where they appear: elsewhere one car would ever come.
void CheckTriggerOnEntryPath(const platform::Component& component, const platform::RuleScope&,
                             std::vector<platform::RuleFinding>& findings) {
    // The cast holds because this check is attached to the GasStation registration and to no other
    // class.
    const auto& station = static_cast<const GasStation&>(component);
    const platform::SplinePath* path = station.pathEntry.Get();
    // Fewer than two control points make no segment to walk, so there is nothing to judge. An
    // unset path ends here as well; the registration lists pathEntry as a required field of its
    // own.
    if (!path || path->controlPoints.size() < 2)
        return;
    // Box centres are local to the station and control points are local to the path's object. Both
    // are turned into world positions before they are compared.
    const platform::Transform& own = station.GetTransform();
    const platform::Transform& along = path->GetTransform();
    // One trigger box touching the way in is enough: the first hit leaves the function, and the
    // finding below is reached only after each box has failed.
    for (const platform::BoxCollider* box : station.GetGameObject().GetComponents<platform::BoxCollider>()) {
        // Only a trigger volume counts here, because GasStation::OnTriggerEnter is what makes the
        // next car ready; a solid box on the path does not help.
        if (!box->isTrigger)
            continue;
        const glm::vec3 centre = own.TransformPoint(box->center);
        // The absolute value keeps a box with a negative size usable: a size of -4 gives a half
        // extent of 2, whereas -2 could never pass the distance test below.
        const glm::vec3 half = glm::abs(box->size) * 0.5f;
        // Every half metre of the way in, leaving out where the cars appear.
        for (size_t i = 1; i < path->controlPoints.size(); ++i) {
            // Segment i runs from control point i - 1 to point i in a straight line, so the
            // samples follow the control points and not a curve between them.
            const glm::vec3 from = along.TransformPoint(path->controlPoints[i - 1]);
            const glm::vec3 to = along.TransformPoint(path->controlPoints[i]);
            // The division rounds down, so 3.2 m gives 6 steps of about 0.53 m. A segment shorter
            // than half a metre would give 0, and the minimum of 1 keeps the division by steps
            // valid and still tests the segment's end.
            const int steps = std::max(1, static_cast<int>(glm::length(to - from) / 0.5f));
            // On the first segment k starts at 1, which skips the point where the cars appear: a
            // trigger that covers nothing but that point does not count. Later segments start at 0
            // and so test the shared control point a second time, which changes nothing.
            for (int k = (i == 1 ? 1 : 0); k <= steps; ++k) {
                const glm::vec3 at = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
                // A position on the box's very edge counts as inside.
                if (std::abs(at.x - centre.x) <= half.x && std::abs(at.z - centre.z) <= half.z)
                    return;
            }
        }
    }
    // This is also reached when the station has no trigger box at all. The path in the finding
    // uses the field's registered name, so renaming that field means changing this string too.
    findings.push_back(
        {"fields/pathEntry",
         fmt::format("GasStation '{}' sends the next car when one enters its own trigger, and no "
                     "trigger box on it lies on its entry path past the first point: only one "
                     "car would ever come",
                     component.GetGameObject().Name())});
}

// How far from `from`, seen from above, a holder standing anywhere in the point's trigger can be.
float FarthestReach(const platform::GameObject& point, glm::vec3 from) {
    const platform::Transform& transform = point.GetTransform();
    // The search starts from the point's own position, so a point without any box or sphere still
    // has a reach: the distance to its origin.
    float farthest = glm::length(glm::vec2(transform.Position().x - from.x, transform.Position().z - from.z));
    for (const platform::BoxCollider* box : point.GetComponents<platform::BoxCollider>()) {
        const glm::vec3 centre = transform.TransformPoint(box->center);
        const glm::vec3 half = glm::abs(box->size) * 0.5f;
        // Four corners are enough, since the spot of a rectangle farthest from any given position
        // is always a corner. With the centre 2 m away along x and half extents of 0.5 m, the far
        // corners lie at (2.5, 0.5), about 2.55 m away.
        for (const float dx : {-half.x, half.x})
            for (const float dz : {-half.z, half.z})
                farthest = std::max(farthest,
                                    glm::length(glm::vec2(centre.x + dx - from.x, centre.z + dz - from.z)));
    }
    // A circle's farthest spot lies on the line through its centre, so its reach is the centre
    // distance plus the radius: 2 m and a radius of 0.5 m give 2.5 m. The absolute value keeps a
    // negative radius from shortening it.
    for (const platform::SphereCollider* sphere : point.GetComponents<platform::SphereCollider>()) {
        const glm::vec3 centre = transform.TransformPoint(sphere->center);
        farthest = std::max(farthest, glm::length(glm::vec2(centre.x - from.x, centre.z - from.z)) +
                                          std::abs(sphere->radius));
    }
    // With several colliders on the point the largest reach wins, because the holder may stand in
    // any of them.
    return farthest;
}

// The gun goes back to its rest as soon as its holder is farther from the pump than it reaches, so the
// triggers where it is picked up and plugged in must lie within that reach, their far edges included.
void CheckPointsWithinGunReach(const platform::Component& component, const platform::RuleScope&,
                               std::vector<platform::RuleFinding>& findings) {
    // The cast relies on this check being attached to the Pump registration alone.
    const auto& pump = static_cast<const Pump&>(component);
    const glm::vec3 at = pump.GetTransform().Position();
    // Each name must equal the string the field is registered under, because it is used both for
    // the finding's path and in its message.
    const std::pair<const char*, const PumpTrigger*> points[] = {
        {"EmployeePickPoint", pump.EmployeePickPoint.Get()},
        {"EmployeePlugPoint", pump.EmployeePlugPoint.Get()}};
    for (const auto& [field, point] : points) {
        // Neither point is a required field, so a pump that has only one of them, or none, passes
        // without a finding for the unset ones.
        if (!point)
            continue;
        const float reach = FarthestReach(point->GetGameObject(), at);
        // A reach of exactly kMostGunDistance passes, matching Pump::Registration, which takes the
        // gun back only when the distance is greater than that constant.
        if (reach <= Pump::kMostGunDistance)
            continue;
        // Each point is judged separately, so one pump can yield two findings, one per field.
        findings.push_back(
            {std::string("fields/") + field,
             fmt::format("pump '{}' takes its gun back beyond {:g} m, and the trigger of its {} "
                         "'{}' reaches {:.2f} m from it: a gun held at its edge goes back to its "
                         "rest",
                         pump.GetGameObject().Name(), Pump::kMostGunDistance, field,
                         point->GetGameObject().Name(), reach)});
    }
}

}  // namespace

// The subsystems come first, since the fuel classes refer to types such as platform::Collider and
// ProductItem. The string given to Field is the name that the RequiresField and RequiresEntries
// rules and the findings' paths use, so a renamed field must be changed in all of them. GasStation
// asks for kLevels entries, three, in both fuelTanks and levelCapacities, because its level runs
// from 0 to 2 and indexes both lists.
void RegisterFuelTypes() {
    platform::RegisterPhysicsTypes();
    platform::RegisterNavigationTypes();
    platform::RegisterAnimationTypes();
    platform::RegisterMediaTypes();
    platform::RegisterUiTypes();
    RegisterProductsTypes();
    RegisterPlayerTypes();
    RegisterConstructionTypes();
    RegisterMoneyTypes();
    RegisterFactoriesTypes();

    // Pumps.
    Register<Pump>("Pump", "Pump")
        .RequiresCheck("pick and plug points within the gun's reach", CheckPointsWithinGunReach,
                       platform::RuleSeverity::Warning)
        .RequiresField("PumpGun")
        .RequiresField("PumpGunCarPlug")
        .RequiresField("PumpGunFueltankPlug")
        .RequiresField("moneyStacker")
        .RequiresField("enterPath")
        .RequiresField("exitPath")
        .RequiresOnObject<platform::Collider>()
        .Field("waitingCar", &Pump::waitingCar)
        .Field("moneyStacker", &Pump::moneyStacker)
        .Field("AmountToFillACar", &Pump::AmountToFillACar)
        .Field("PumpTimeInSeconds", &Pump::PumpTimeInSeconds)
        .Field("PumpGun", &Pump::PumpGun)
        .Field("PumpGunCarPlug", &Pump::PumpGunCarPlug)
        .Field("PumpGunFueltankPlug", &Pump::PumpGunFueltankPlug)
        .Field("OilIndicator", &Pump::OilIndicator)
        .Field("PumpAnimator", &Pump::PumpAnimator)
        .Field("EmployeePickPoint", &Pump::EmployeePickPoint)
        .Field("EmployeePlugPoint", &Pump::EmployeePlugPoint)
        .Field("enterPath", &Pump::enterPath)
        .Field("exitPath", &Pump::exitPath)
        .Field("RegisteredCars", &Pump::RegisteredCars)
        .Field("RegisteredStation", &Pump::RegisteredStation)
        .Field("IsPumpGunFree", &Pump::IsPumpGunFree)
        .Field("IsPumpGunPlugged", &Pump::IsPumpGunPlugged)
        .Operation("DropPumpGun", &Pump::DropPumpGun)
        .Operation("StartNoOilAnimation", &Pump::StartNoOilAnimation)
        .Operation("StopNoOilAnimation", &Pump::StopNoOilAnimation);
    // This is the type behind a pump's EmployeePickPoint and EmployeePlugPoint. The reach check
    // above measures the box and sphere colliders on the same object.
    Register<PumpTrigger>("PumpTrigger", "PumpTrigger")
        .RequiresOnObject<platform::Collider>()
        .Field("owner", &PumpTrigger::owner)
        .Field("actionType", &PumpTrigger::actionType);
    // No field is required: FuelTank::SetValue still tracks the amount when tankMesh is unset and
    // merely leaves out the blend shape. For the current level's tank, the station overwrites both
    // amounts through Setup when it applies its level.
    Register<FuelTank>("FuelTank", "FuelTank")
        .Field("tankMesh", &FuelTank::tankMesh)
        .Field("currentAmount", &FuelTank::currentAmount)
        .Field("maxCapacity", &FuelTank::maxCapacity);

    // The station, its cars and the car wash.
    // The forklift hands gas barrels to the station above the drop zone it touches.
    Register<GasStation>("GasStation", "GasStation")
        .Base<StorableBehaviour>()
        .RequiresUniqueNameWithin<StorageScope>("building", platform::RuleSeverity::Refusal, "isPermanent")
        .OwnsTag("GasDropZone", false, platform::RuleSeverity::Warning)
        .RequiresField("pathEntry")
        .RequiresCheck("a trigger on the cars' way in", CheckTriggerOnEntryPath,
                       platform::RuleSeverity::Warning)
        .RequiresField("carTemplate")
        .RequiresEntries<FuelTank>("fuelTanks", GasStation::kLevels)
        .RequiresEntries("levelCapacities", GasStation::kLevels)
        .Field("pathEntry", &GasStation::pathEntry)
        .Field("carTemplate", &GasStation::carTemplate)
        .Field("allPumps", &GasStation::allPumps)
        .Field("Washer", &GasStation::Washer)
        .Field("fuelTanks", &GasStation::fuelTanks)
        .Field("levelCapacities", &GasStation::levelCapacities)
        .Field("OilPos1", &GasStation::OilPos1)
        .Field("OilPos2", &GasStation::OilPos2)
        .Field("gasPerPump", &GasStation::gasPerPump)
        .Field("amountCanvas", &GasStation::amountCanvas)
        .Field("carSpawnReady", &GasStation::carSpawnReady)
        .Operation("Upgrade", &GasStation::Upgrade)
        .Operation("LoadUpgrades", &GasStation::LoadUpgrades);
    // Of these fields the pump works on fuelRatio: Pump::PumpIt raises it to 1, and a car that has
    // reached 1 is no longer accepted as waiting.
    Register<CustomerCar>("CustomerCar", "CustomerCar")
        .Field("fuelRatio", &CustomerCar::fuelRatio)
        .Field("carAnimator", &CustomerCar::carAnimator)
        .Field("speed", &CustomerCar::speed)
        .Field("distance", &CustomerCar::distance)
        .Field("path", &CustomerCar::path)
        .Field("selectedPump", &CustomerCar::selectedPump)
        .Field("station", &CustomerCar::station)
        .Field("state", &CustomerCar::state)
        .Field("smr", &CustomerCar::smr)
        .Field("allColors", &CustomerCar::allColors)
        .Field("fillImage", &CustomerCar::fillImage);
    // Only money must be set. The station, the animator and the effects are registered without a
    // rule, so leaving them empty raises no finding here.
    Register<CarWasher>("CarWasher", "CarWasher")
        .RequiresField("money")
        .Field("RegisteredStation", &CarWasher::RegisteredStation)
        .Field("washerAnimator", &CarWasher::washerAnimator)
        .Field("effects", &CarWasher::effects)
        .Field("money", &CarWasher::money);

    // The barrel belt.
    Register<BarrelStorage>("BarrelStorage", "BarrelStorage")
        .RequiresField("emptyBarrelDefinition")
        .RequiresEntries("generationNodesList", 2)
        .Field("_barrelStacker", &BarrelStorage::_barrelStacker)
        .Field("emptyBarrelDefinition", &BarrelStorage::emptyBarrelDefinition)
        .Field("generationNodesList", &BarrelStorage::generationNodesList)
        .Field("storageCapacity", &BarrelStorage::storageCapacity)
        .Field("beltTime", &BarrelStorage::beltTime);
    // No rule is attached, so registration puts no limit on either value.
    Register<BarrelRoll>("BarrelRoll", "BarrelRoll")
        .Field("rotationSpeed", &BarrelRoll::rotationSpeed)
        .Field("randomCoefficient", &BarrelRoll::randomCoefficient);
    // A collider on the same object is required because the barrel acts from OnTriggerEnter. The
    // product reference carries no rule, since the component takes it from its ancestors at start.
    Register<EmptyBarrel>("EmptyBarrel", "EmptyBarrel")
        .RequiresOnObject<platform::Collider>()
        .Field("_productItem", &EmptyBarrel::_productItem)
        .Field("releaseSound", &EmptyBarrel::releaseSound);
}
