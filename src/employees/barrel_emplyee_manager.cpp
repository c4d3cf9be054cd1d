/*
 * Applies a bought level to one of the first three workers, whether or not that worker is hired
 * yet. The numbered setters turn workers 1 to 3 into indices 0 to 2, and SetSpeedAndCapacity
 * filters the input and starts a routine. The routine sleeps until `actors` is long enough, so the
 * level and the hire may come in either order.
 */
#include "employees/barrel_emplyee_manager.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "employees/worker_levels.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "products/jobs/actor_base.h"
#include "products/product_container_base.h"
#include "products/product_container_sequencer_base.h"

using namespace platform;

void BarrelEmplyeeManager::SetEmployee_1_Level(int level) {
    if (level != 0)
        SetSpeedAndCapacity(0, level);
}

void BarrelEmplyeeManager::SetEmployee_2_Level(int level) {
    if (level != 0)
        SetSpeedAndCapacity(1, level);
}

void BarrelEmplyeeManager::SetEmployee_3_Level(int level) {
    if (level != 0)
        SetSpeedAndCapacity(2, level);
}

void BarrelEmplyeeManager::SetSpeedAndCapacity(int actorIndex, int level) {
    // A negative index would pass the wait at once and read before the list.
    if (actorIndex < 0 || !WorkerLevels::SpeedFactor(level))
        return;
    StartRoutine(WaitForEmployeeAdd(actorIndex, level));
}

Routine BarrelEmplyeeManager::WaitForEmployeeAdd(int actorIndex, int level) {
    const auto index = static_cast<size_t>(actorIndex);
    wait::Until present{[this, index] { return actors.size() > index; }};
    co_await std::move(present);
    // The slot is read only after the wait, and an empty one ends the routine with nothing
    // changed.
    ActorBase* worker = actors[index].Get();
    if (!worker)
        co_return;
    // The level is not tested here: SetSpeedAndCapacity has already turned away levels without a
    // speed factor.
    if (NavMeshAgent* legs = worker->agent.Get())
        legs->speed = *WorkerLevels::Speed(level);
    ProductContainerSequencerBase* stack = worker->container ? worker->container->Sequencer() : nullptr;
    if (stack) {
        stack->SetCapacity(*WorkerLevels::Capacity(level));
    } else {
        GetLog().Warning(
            fmt::format("[TARN] worker '{}' has no stack to take a capacity of level {}; only its "
                        "speed is upgraded",
                        worker->GetGameObject().Name(), level));
    }
    GetLog().Info(fmt::format("{} upgrade to level: {}", worker->GetGameObject().Name(), level));
}
