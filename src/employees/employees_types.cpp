/*
 * Describes the workers, the hiring zone and the two worker managers to the type registry: their
 * bases, fields, operations callable by name and authoring rules. The modules they build on are
 * registered first. Both managers carry a check that walks the children of their waiting line and
 * reports each one that is not a worker. The two check functions differ only in how they reach
 * that line, and share the walk itself.
 */
#include "employees/employees_types.h"

#include <fmt/format.h>

#include "actors/actor_queue.h"
#include "actors/actors_types.h"
#include "employees/barrel_emplyee_manager.h"
#include "employees/employee.h"
#include "employees/hire_employee_definition.h"
#include "employees/hire_employee_zone.h"
#include "employees/pumper_employee.h"
#include "employees/pumper_manager.h"
#include "frame/frame_types.h"
#include "frame/storage_scope.h"
#include "fuel/fuel_types.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/player_types.h"
#include "products/jobs/actor_base.h"

using platform::Register;

namespace {

// Levels reach a worker by its child index under the line, so anything else there takes a worker's place.
void CheckLineHoldsOnlyWorkers(const platform::Component& manager, const platform::Transform* line,
                               std::vector<platform::RuleFinding>& findings) {
    // A manager without a line gives no finding here; there are no children to look at.
    if (!line)
        return;
    for (size_t i = 0; i < line->ChildCount(); ++i) {
        const platform::GameObject& child = line->GetChild(i)->GetGameObject();
        // The worker component must sit on the child itself. A plain child that merely contains a
        // worker deeper down is still reported, because it is the direct child that takes up an
        // index.
        if (child.GetComponent<ActorBase>())
            continue;
        // The walk goes on after a finding, so a line with two stray objects gives two findings,
        // each naming its own child.
        findings.push_back(
            {"", fmt::format("'{}' finds its workers by child index under '{}', and its child "
                             "'{}' is not a worker: the levels bought for the workers after it "
                             "would go to the wrong one",
                             manager.GetGameObject().Name(), line->GetGameObject().Name(), child.Name())});
    }
}

void CheckBarrelLine(const platform::Component& component, const platform::RuleScope&,
                     std::vector<platform::RuleFinding>& findings) {
    // The cast relies on this check being attached to BarrelEmplyeeManager alone, in the
    // registration below. Attaching it to another type would make the cast invalid.
    CheckLineHoldsOnlyWorkers(
        component, static_cast<const BarrelEmplyeeManager&>(component).actorWaitQueue.Get(), findings);
}

void CheckPumperLine(const platform::Component& component, const platform::RuleScope&,
                     std::vector<platform::RuleFinding>& findings) {
    // The pumper line is the transform of the queue component itself, not a separate field. An
    // unset queue becomes a null line, which the shared walk accepts. The cast holds because only
    // PumperManager registers this check.
    const ActorQueue* queue = static_cast<const PumperManager&>(component).actorQueue.Get();
    CheckLineHoldsOnlyWorkers(component, queue ? &queue->GetTransform() : nullptr, findings);
}

}  // namespace

void RegisterEmployeesTypes() {
    RegisterActorsTypes();
    RegisterPlayerTypes();
    RegisterFrameTypes();
    RegisterFuelTypes();

    // Workers.
    Register<Employee>("Employee", "Employee").Base<Actor>().Field("hireMeSign", &Employee::hireMeSign);
    // Builds on Employee, registered just above, and adds only its own two fields.
    Register<PumperEmployee>("PumperEmployee", "PumperEmployee")
        .Base<Employee>()
        .Field("Hand", &PumperEmployee::Hand)
        .Field("Job", &PumperEmployee::Job);

    // The hiring zone: a worker needs somewhere to appear and somewhere to wait.
    Register<HireEmployeeDefinition>("HireEmployeeDefinition", "HireEmployeeDefinition")
        .Field("actorTemplate", &HireEmployeeDefinition::actorTemplate)
        .Field("price", &HireEmployeeDefinition::price);
    // A zone that is not permanent draws a warning here as well as at run time, since it would
    // offer nobody. Both points are required, although spawning falls back to the zone's own
    // position without them. `available` and `hire` are fields too, but SpawnCR clears both before
    // each offer. The manager is not a field: Load looks it up in the shop.
    Register<HireEmployeeZone>("HireEmployeeZone", "HireEmployeeZone")
        .Base<StorableBehaviour>()
        .RequiresUniqueNameWithin<StorageScope>("building", platform::RuleSeverity::Refusal, "isPermanent")
        .RequiresTrue("isPermanent", platform::RuleSeverity::Warning)
        .Field("managerType", &HireEmployeeZone::managerType)
        .Field("definitions", &HireEmployeeZone::definitions)
        .Field("spawnPoint", &HireEmployeeZone::spawnPoint)
        .Field("waitPoint", &HireEmployeeZone::waitPoint)
        .Field("buildingAnimator", &HireEmployeeZone::buildingAnimator)
        .Field("progressImage", &HireEmployeeZone::progressImage)
        .Field("_bg", &HireEmployeeZone::_bg)
        .Field("_icon", &HireEmployeeZone::_icon)
        .Field("_frame", &HireEmployeeZone::_frame)
        .Field("priceText", &HireEmployeeZone::priceText)
        .Field("intractionArea", &HireEmployeeZone::intractionArea)
        .Field("moneyIcon", &HireEmployeeZone::moneyIcon)
        .Field("rewardIcon", &HireEmployeeZone::rewardIcon)
        .Field("canvasGroup", &HireEmployeeZone::canvasGroup)
        .Field("available", &HireEmployeeZone::available)
        .Field("rewardAvailable", &HireEmployeeZone::rewardAvailable)
        .Field("hire", &HireEmployeeZone::hire)
        .RequiresField("spawnPoint")
        .RequiresField("waitPoint");

    // The managers; upgrades call their level operations by name, so both carry the mark.
    Register<BarrelEmplyeeManager>("BarrelEmplyeeManager", "BarrelEmplyeeManager")
        .Base<ActorManager>()
        .Configurable()
        .Operation("SetEmployee_1_Level", &BarrelEmplyeeManager::SetEmployee_1_Level)
        .Operation("SetEmployee_2_Level", &BarrelEmplyeeManager::SetEmployee_2_Level)
        .Operation("SetEmployee_3_Level", &BarrelEmplyeeManager::SetEmployee_3_Level)
        .RequiresCheck("a line of workers only", CheckBarrelLine, platform::RuleSeverity::Warning);
    // Registered without a base, unlike the barrel manager, but with the same three operation
    // names. These strings are what callers by name depend on, so they must stay equal to the ones
    // above.
    Register<PumperManager>("PumperManager", "PumperManager")
        .Configurable()
        .Field("actorQueue", &PumperManager::actorQueue)
        .Field("gasStation", &PumperManager::gasStation)
        .Field("jobsPool", &PumperManager::jobsPool)
        .Operation("SetEmployee_1_Level", &PumperManager::SetEmployee_1_Level)
        .Operation("SetEmployee_2_Level", &PumperManager::SetEmployee_2_Level)
        .Operation("SetEmployee_3_Level", &PumperManager::SetEmployee_3_Level)
        .RequiresCheck("a line of workers only", CheckPumperLine, platform::RuleSeverity::Warning);
}
