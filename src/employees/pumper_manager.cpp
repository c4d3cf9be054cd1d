#include "employees/pumper_manager.h"

#include <fmt/format.h>

#include "actors/actor_queue.h"
#include "employees/worker_levels.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "products/jobs/actor_base.h"

using namespace platform;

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
    if (actorIndex < 0 || !WorkerLevels::SpeedFactor(level))
        return;
    StartRoutine(WaitForEmployeeAdd(actorIndex, level));
}

Routine PumperManager::WaitForEmployeeAdd(int actorIndex, int level) {
    // The wait counts the workers in the line, so a level for a worker out on a job waits for its return;
    // the worker is then found by child index, which keeps hiring order whoever is out.
    const auto index = static_cast<size_t>(actorIndex);
    co_await wait::Until{[this, index] {
        const ActorQueue* queue = actorQueue.Get();
        return queue && queue->actors.size() > index;
    }};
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
    if (NavMeshAgent* legs = worker->agent.Get())
        legs->speed = *WorkerLevels::Speed(level);
}
