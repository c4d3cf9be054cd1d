/*
 * Sends waiting pump workers to pumps that need one and takes them back into the line afterwards.
 * AssignJobs runs on the manager, pairs the pump found by OpenJob with the head of the queue, and
 * starts AssignJob on that worker. The two routines share jobsPool: AssignJob adds the pump before
 * walking, OpenJob skips pumps in it, and FinishJob removes the pump and requeues the worker.
 * Upgrades take a separate path, where a routine waits for enough workers in the line before it
 * sets a speed.
 */
#include "employees/pumper_manager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "actors/actor_queue.h"
#include "employees/pumper_employee.h"
#include "employees/worker_levels.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "fuel/pump_trigger.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "products/jobs/actor_base.h"

using namespace platform;

// These setters number workers from 1 while SetSpeedAndCapacity counts from 0, so the first worker
// is index 0.
void PumperManager::SetEmployee_1_Level(int level) {
    if (level != 0)
        SetSpeedAndCapacity(0, level);
}

void PumperManager::SetEmployee_2_Level(int level) {
    if (level != 0)
        SetSpeedAndCapacity(1, level);
}

void PumperManager::SetEmployee_3_Level(int level) {
    if (level != 0)
        SetSpeedAndCapacity(2, level);
}

int PumperManager::WorkerCount() const {
    const ActorQueue* queue = actorQueue.Get();
    return queue ? static_cast<int>(queue->GetGameObject().ChildCount()) : 0;
}

void PumperManager::SetSpeedAndCapacity(int actorIndex, int level) {
    // The level is tested before the routine starts because WaitForEmployeeAdd dereferences the
    // speed for it without testing again.
    if (actorIndex < 0 || !WorkerLevels::SpeedFactor(level))
        return;
    StartRoutine(WaitForEmployeeAdd(actorIndex, level));
}

Routine PumperManager::WaitForEmployeeAdd(int actorIndex, int level) {
    // The wait counts the workers in the line, so a level for a worker out on a job waits for its return;
    // the worker is then found by child index, which keeps hiring order whoever is out.
    const auto index = static_cast<size_t>(actorIndex);
    // The comparison is strict because the index starts at 0: index 2 needs three workers in the
    // line. A missing queue keeps the routine waiting instead of ending it.
    wait::Until present{[this, index] {
        const ActorQueue* queue = actorQueue.Get();
        return queue && queue->actors.size() > index;
    }};
    co_await std::move(present);
    const ActorQueue* queue = actorQueue.Get();
    GameObject* child = queue ? queue->GetGameObject().GetChild(index) : nullptr;
    if (!child)
        co_return;
    ActorBase* worker = child->GetComponent<ActorBase>();
    if (!worker) {
        GetLog().Warning(
            fmt::format("[TARN] pump manager '{}': queue child '{}' is no worker; level {} skipped",
                        GetGameObject().Name(), child->Name(), level));
        co_return;
    }
    // The new speed depends on the level alone, not on the current speed, so applying the same
    // level twice does not compound.
    if (NavMeshAgent* legs = worker->agent.Get())
        legs->speed = *WorkerLevels::Speed(level);
}

// Dispatch.

void PumperManager::OnFirstEnable() {
    gasStation = GetGameObject().GetComponent<GasStation>();
    StartRoutine(AssignJobs());
}

// The order of allPumps is the priority: the first available pump that is not in jobsPool wins,
// however long the others have waited.
Pump* PumperManager::OpenJob() const {
    const GasStation* station = gasStation.Get();
    if (!station)
        return nullptr;
    for (const Ref<Pump>& candidate : station->allPumps) {
        Pump* pump = candidate.Get();
        if (!pump || !pump->IsAvailable())
            continue;
        const bool served = std::any_of(jobsPool.begin(), jobsPool.end(),
                                        [pump](const Ref<Pump>& busy) { return busy.Get() == pump; });
        if (!served)
            return pump;
    }
    return nullptr;
}

Routine PumperManager::AssignJobs() {
    while (true) {
        // The wait comes first so that every continue below passes through it; otherwise the loop
        // would spin without yielding. It also limits dispatch to one worker per round, so three
        // open pumps take three rounds.
        co_await wait::Seconds{kDispatchSeconds};
        Pump* open = OpenJob();
        ActorQueue* queue = actorQueue.Get();
        // A head still walking or turning in the line is not sent yet.
        if (!open || !queue || !queue->CanPull(false))
            continue;
        ActorBase* head = queue->Pull();
        if (!head)
            continue;
        auto* worker = dynamic_cast<PumperEmployee*>(head);
        if (!worker) {
            GetLog().Warning(
                fmt::format("[TARN] pump manager '{}': '{}' at the head of the queue is no pump "
                            "worker; it goes back to the line",
                            GetGameObject().Name(), head->GetGameObject().Name()));
            // Pull has already taken the actor out of the line, so without this it would belong to
            // no queue.
            queue->Add(head);
            continue;
        }
        worker->StartRoutine(AssignJob(this, open, worker));
    }
}

// The handles are passed by value, so they live in the coroutine's own frame across waits. Raw
// pointers taken from them hold only until the next co_await, after which they must be fetched
// again.
Routine PumperManager::AssignJob(Ref<PumperManager> manager, Ref<Pump> openJob,
                                 Ref<PumperEmployee> freeEmployee) {
    PumperEmployee* worker = freeEmployee.Get();
    Pump* pump = openJob.Get();
    if (!worker || !pump)
        co_return;
    worker->Job = openJob;
    if (PumperManager* owner = manager.Get())
        owner->jobsPool.push_back(openJob);

    // To the pick point.
    const PumpTrigger* pick = pump->EmployeePickPoint.Get();
    // A pump without a pick point is approached at its own position; the plug point below falls
    // back the same way.
    const glm::vec3 pickAt = pick ? pick->GetTransform().Position() : pump->GetTransform().Position();
    RoutineHandle walk = worker->Walk(pickAt, "Walk", "Idle", false);
    wait::Until arrived{[walk] { return !walk.IsRunning(); }};
    co_await std::move(arrived);

    // The gun, unless it is taken, the car has gone or the station is dry: then the job ends at once.
    worker = freeEmployee.Get();
    pump = openJob.Get();
    bool picked = false;
    if (worker && pump) {
        Transform* hand = worker->Hand.Get();
        picked = pump->PickPumpgun(hand ? *hand : worker->GetTransform(), false);
    }

    if (picked) {
        const PumpTrigger* plug = pump->EmployeePlugPoint.Get();
        const glm::vec3 plugAt = plug ? plug->GetTransform().Position() : pump->GetTransform().Position();
        walk = worker->Walk(plugAt, "Walk", "Idle", false);
        wait::Until atPlug{[walk] { return !walk.IsRunning(); }};
        co_await std::move(atPlug);
        // A gun that cannot go into the car (it drove off meanwhile) goes back to the pump rather than
        // staying in the worker's hand.
        if (Pump* live = openJob.Get(); live && !live->PlugPumpgun(false) && live->IsPumpGunHeld())
            live->DropPumpGun();
    }

    // Both outcomes end here, gun picked or not, so the pump is released either way. Without a
    // manager there is no pool or queue to update, and only the worker's job is cleared.
    if (PumperManager* owner = manager.Get()) {
        owner->FinishJob(openJob.Get(), freeEmployee.Get());
    } else if (PumperEmployee* orphan = freeEmployee.Get()) {
        orphan->Job = {};
    }
}

void PumperManager::FinishJob(Pump* job, PumperEmployee* employee) {
    // A pump destroyed during the job arrives here as null; the test for empty handles is what
    // removes its entry.
    std::erase_if(jobsPool, [job](const Ref<Pump>& busy) { return !busy || busy.Get() == job; });
    if (!employee)
        return;
    employee->Job = {};
    if (ActorQueue* queue = actorQueue.Get())
        queue->Add(employee);
}
