/*
 * Feeds customers to the places that want one. A single endless routine, started once, drops
 * destroyed places, checks the limit, collects the places that are requesting, spawns one customer
 * and hands it to a randomly chosen place through Begin.
 */
#include "actors/actor_requester_base.h"

#include <algorithm>

#include "actors/actor_life_cycle_base.h"
#include "configurable/configurable_extensions.h"
#include "extensions/list_extensions.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "products/jobs/actor_base.h"

using namespace platform;

void ActorRequesterBase::StartUp() {
    StartRoutine(SpawnCR());
}

Routine ActorRequesterBase::SpawnCR() {
    // Places that register before the first frame ends already count in the first pass.
    co_await wait::EndOfFrame{};
    std::vector<Ref<ActorLifeCycleBase>> requesting;
    while (true) {
        std::erase_if(actorLifeCycles, [](const Ref<ActorLifeCycleBase>& place) { return !place; });
        Transform* spawn = spawnTransform.Get();
        // With a limit of 5, a fifth child blocks spawning until one goes. Without a spawn
        // transform there is nothing to count, so the limit does not apply.
        const bool full =
            actorLimit != -1 && spawn && static_cast<int64_t>(spawn->ChildCount()) >= actorLimit;
        if (!actorLifeCycles.empty() && !full) {
            requesting.clear();
            for (const Ref<ActorLifeCycleBase>& place : actorLifeCycles) {
                if (place && place->IsRequesting())
                    requesting.push_back(place);
            }
            Process* process = GetProcess();
            if (!requesting.empty() && process && actorTemplate) {
                ActorBase* customer = ConfigurableExtensions::TarnInstantiate(*this, actorTemplate, spawn);
                const Ref<ActorLifeCycleBase>* chosen = ListExtensions::GetRandom(*process, requesting);
                if (customer && chosen && *chosen)
                    (*chosen)->Begin(customer);
            }
        }
        // Reached on every pass, also when nothing was spawned, so the loop always yields.
        co_await wait::Seconds{waitTime};
    }
}
