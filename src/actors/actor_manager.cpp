/*
 * Staffs a facility and runs each worker's delivery cycle. ActorLifeCycleCR reads the demand
 * stored in the actor's demandJob, lets GetProducts walk to supplies and load through PullProduct
 * when nothing suitable is carried, then delivers. It ends in the wait queue or in a new cycle for
 * another queued demand. An empty demandJob marks a free worker, so it is cleared before each
 * return to the queue. The routines run on the actor and keep Refs, tested again after waits,
 * because the manager, actor, supply or demand may be destroyed meanwhile.
 */
#include "actors/actor_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "actors/actor.h"
#include "configurable/configurable_extensions.h"
#include "extensions/list_extensions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/jobs/demander_actor_base.h"
#include "products/jobs/supplier_actor_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container_base.h"

using namespace platform;

namespace {

/// Where an actor stands to use a job: its walk transform, else the job's own place.
template <class Job>
glm::vec3 StandingPlace(Job& job) {
    Transform* walk = job.WalkTransform();
    return walk ? walk->Position() : job.GetTransform().Position();
}

const std::vector<Ref<ProductDefinitionBase>>& NoDefinitions() {
    // Static, so DefinitionsOf can return a reference that outlives the call.
    static const std::vector<Ref<ProductDefinitionBase>> none;
    return none;
}

/// The demand's menu: its allocator's list, none without an allocator.
const std::vector<Ref<ProductDefinitionBase>>& DefinitionsOf(const ActorDemandJobBase& demand) {
    const ProductAllocaterBase* allocater = demand.allocater.Get();
    return allocater ? allocater->definitions : NoDefinitions();
}

}  // namespace

float ActorManager::SpeedOfLevel(int level) {
    // Each level adds a fifth of the base 3.5: level 0 gives 3.5, level 1 gives 4.2 and level 5
    // gives 7.
    return (static_cast<float>(level) * 20.0f / 100.0f + 1.0f) * 3.5f;
}

// The index in the actors list is the place in the line. An actor that is not listed gets the
// list's size, one past the last slot.
size_t ActorManager::SlotOf(const ActorBase& actor) const {
    size_t slot = 0;
    for (const Ref<ActorBase>& entry : actors) {
        if (entry.Get() == &actor)
            return slot;
        ++slot;
    }
    return slot;
}

// This can stop the very routine that calls it, so callers inside a cycle clear demandJob first
// and return straight after.
void ActorManager::GotoWaitQueue(ActorBase* actor) {
    if (!actor)
        return;
    Transform* queue = actorWaitQueue.Get();
    if (!queue) {
        // Nowhere to line up: it stops where it is, free.
        actor->StopAllRoutines();
        return;
    }
    // Slots lie one unit apart along the queue's forward axis: slot 0 is on the queue itself, slot
    // 3 three units ahead.
    const glm::vec3 slot = queue->Position() + queue->Forward() * static_cast<float>(SlotOf(*actor));
    actor->Walk(slot, "Walk", "Idle", true);
}

Actor* ActorManager::CreateActor() {
    if (!employeeActorTemplate) {
        GetLog().Warning(
            fmt::format("[TARN] actor manager '{}' has no employeeActorTemplate to create a worker from",
                        GetGameObject().Name()));
        return nullptr;
    }
    Transform* parent = actorWaitQueue ? actorWaitQueue.Get() : &GetTransform();
    Actor* actor = ConfigurableExtensions::TarnInstantiate(*this, employeeActorTemplate, parent);
    if (!actor)
        return nullptr;
    actors.emplace_back(actor);
    GotoWaitQueue(actor);
    return actor;
}

// Only ever adds: with two live workers, level 4 creates two more, while level 1 changes nothing.
void ActorManager::ChangeActorCount(int level) {
    // Destroyed workers must not count towards the level, or they would never be replaced.
    DropDeadEntries();
    while (static_cast<int>(actors.size()) < level) {
        // A failed creation leaves the size unchanged, so going on would loop for ever.
        if (!CreateActor())
            return;
    }
}

void ActorManager::ChangeActorCapacity(int level) {
    currentActorCapacity = level;
}

void ActorManager::ChangeActorSpeed(int level) {
    currentActorSpeed = level;
    const float speed = SpeedOfLevel(level);
    for (const Ref<ActorBase>& actor : actors) {
        if (NavMeshAgent* legs = actor ? actor->agent.Get() : nullptr)
            legs->speed = speed;
    }
}

std::vector<Ref<ActorSupplyJobBase>> ActorManager::RearrangedJobProducersPool() {
    // Shuffles a copy, because the first search in GetProducts relies on the pool's own order.
    // Without a process the copy keeps that order too.
    std::vector<Ref<ActorSupplyJobBase>> pool = supplyJobsPool;
    if (Process* process = GetProcess())
        ListExtensions::Shuffle(*process, pool);
    return pool;
}

bool ActorManager::UsableBy(ActorSupplyJobBase& supply, ActorBase& actor) {
    const ProductAllocaterBase* allocater = supply.allocater.Get();
    const GameObject& body = actor.GetGameObject();
    // True when the allocator serves both a demand and a supply and the worker has the supplier
    // component without the demander one. A worker with both components passes.
    const bool onlyTaken = allocater && allocater->demandJob && allocater->supplyJob &&
                           body.GetComponent<SupplierActorBase>() && !body.GetComponent<DemanderActorBase>();
    if (!onlyTaken)
        return true;
    // Searches ask about the same pair again and again, so each pair is logged once.
    const bool warned = std::any_of(mWarnedPairs.begin(), mWarnedPairs.end(), [&](const auto& pair) {
        return pair.first.Get() == &supply && pair.second.Get() == &actor;
    });
    if (!warned) {
        mWarnedPairs.emplace_back(&supply, &actor);
        GetLog().Warning(
            fmt::format("[TARN] worker '{}' is never given anything at '{}': it both takes and "
                        "gives, and takes only from deliverers",
                        body.Name(), supply.GetGameObject().Name()));
    }
    return false;
}

Routine ActorManager::PullProduct(ActorBase* actorIn, ActorSupplyJobBase* supplyIn) {
    const Ref<ActorBase> actor = actorIn;
    const Ref<ActorSupplyJobBase> supply = supplyIn;
    const Ref<ProductContainerBase> carried = actor ? actor->container : Ref<ProductContainerBase>{};
    if (!actor || !supply || !carried)
        co_return;
    // Read before activation, so a product handed over at once still counts as progress. Starting
    // with two, the pull ends as soon as three are carried.
    const int before = carried->ProductCount();
    supply->Activate(&actor->GetGameObject());
    // Tested every frame; a destroyed supply counts as run dry.
    while (carried && supply && carried->ProductCount() <= before && supply->Available())
        co_await wait::NextFrame{};
    if (supply && actor)
        supply->Deactivate(&actor->GetGameObject());
}

Routine ActorManager::GetProducts(ActorBase* actorIn, ProductDefinitionBase* requestedIn) {
    const Ref<ActorManager> self = this;
    const Ref<ActorBase> actor = actorIn;
    const Ref<ProductDefinitionBase> requested = requestedIn;
    if (!actor)
        co_return;

    // The first supply, in pool order, that has the product.
    DropDeadEntries();
    Ref<ActorSupplyJobBase> supply;
    // UsableBy is tested last because it may log a warning, which should concern only supplies
    // that otherwise fit.
    for (const Ref<ActorSupplyJobBase>& job : supplyJobsPool) {
        if (job && job->Available() && job->CheckProductDefinition(requested.Get()) &&
            UsableBy(*job, *actor)) {
            supply = job;
            break;
        }
    }
    if (!supply) {
        actor->demandJob = {};
        // Ends this routine and the actor's cycle with it; nothing may follow.
        GotoWaitQueue(actor.Get());
        co_return;
    }

    const Ref<ProductContainerBase> carried = actor->container;
    // An actor already carrying the requested product skips the whole trip.
    if (requested && carried && !carried->HasProduct(requested.Get())) {
        // A full stack of what nobody here takes would block the pull for ever.
        if (!carried->Available())
            carried->DestroyAllProducts();
        // Each round visits one supply and normally gains a product there; rounds repeat until the
        // stack is full or no supply is left. Starting empty with room for three, gaining one per
        // visit, it takes three rounds.
        while (true) {
            co_await actor->Walk(StandingPlace(*supply), "Walk", "Idle", false);
            if (!self || !actor || !carried || !supply)
                co_return;
            co_await actor->SetRoutine(PullProduct(actor.Get(), supply.Get()), false);
            if (!self || !actor || !carried || !carried->Available())
                break;
            // Top up from any supply, picked at random.
            supply = {};
            // The requested product is not checked here, so the stack may end up mixed. The end of
            // ActorLifeCycleCR looks for other demands that take the rest.
            for (const Ref<ActorSupplyJobBase>& job : RearrangedJobProducersPool()) {
                if (job && job->GetGameObject().ActiveInHierarchy() && job->Available() &&
                    UsableBy(*job, *actor)) {
                    supply = job;
                    break;
                }
            }
            if (!supply)
                break;
        }
    }
    co_await wait::NextFrame{};
}

// The demand must be in the actor's demandJob by the time the first wait ends, since it is read
// only then.
Routine ActorManager::ActorLifeCycleCR(ActorBase* actorIn) {
    const Ref<ActorManager> self = this;
    const Ref<ActorBase> actor = actorIn;
    co_await wait::EndOfFrame{};
    if (!self || !actor)
        co_return;

    // A destroyed demand is no demand.
    const Ref<ActorDemandJobBase> demand = actor->demandJob;
    if (!demand) {
        actor->demandJob = {};
        GotoWaitQueue(actor.Get());
        co_return;
    }

    // The product to deliver: the first of the demand's list that the actor carries.
    const std::vector<Ref<ProductDefinitionBase>>& menu = DefinitionsOf(*demand);
    const Ref<ProductContainerBase> carried = actor->container;
    Ref<ProductDefinitionBase> chosen;
    for (const Ref<ProductDefinitionBase>& kind : menu) {
        if (kind && carried && carried->HasProduct(kind.Get())) {
            chosen = kind;
            break;
        }
    }
    if (!chosen) {
        // Stays null without a process, which is handled like an empty list.
        const Ref<ProductDefinitionBase>* pick = nullptr;
        if (Process* process = GetProcess())
            pick = ListExtensions::GetRandom(*process, menu);
        if (!pick || !*pick || !carried) {
            // Nothing to fetch for (an empty list) or nothing to carry it in: free again.
            actor->demandJob = {};
            GotoWaitQueue(actor.Get());
            co_return;
        }
        chosen = *pick;
        co_await actor->SetRoutine(GetProducts(actor.Get(), chosen.Get()), false);
        // Sent back to wait from inside: this cycle has been stopped and must not act any more.
        if (!self || !actor || actor->demandJob != demand)
            co_return;
    }

    // The demand may have been destroyed during the fetch; the worker then keeps its load and
    // becomes free.
    if (!demand) {
        actor->demandJob = {};
        GotoWaitQueue(actor.Get());
        co_return;
    }
    co_await actor->Walk(StandingPlace(*demand), "Walk", "Idle", false);
    if (!self || !actor)
        co_return;
    if (demand) {
        demand->Activate(&actor->GetGameObject());
        // Stops when the chosen product runs out or the demand fills up: three carried into room
        // for two leaves one for the search below.
        while (carried && demand && chosen && carried->HasProduct(chosen.Get()) && demand->Available())
            co_await wait::NextFrame{};
        if (!self || !actor)
            co_return;
        if (demand)
            demand->Deactivate(&actor->GetGameObject());
    }

    // Still carrying something another queued demand takes: serve it straight away.
    DropDeadEntries();
    // The loop dereferences pool entries untested, so dead ones have to be gone before it starts.
    if (carried && carried->ProductCount() > 0 && !demandJobsPool.empty()) {
        for (auto job = demandJobsPool.begin(); job != demandJobsPool.end(); ++job) {
            const bool takes = std::any_of(
                carried->products.begin(), carried->products.end(), [&job](const Ref<ProductItem>& item) {
                    return item && (*job)->CheckProductDefinition(item->definition.Get());
                });
            if (takes) {
                // Copied before the erase, which invalidates the iterator; the return below keeps
                // the loop from using it again. Leaving the pool also takes the demand out of
                // later searches.
                actor->demandJob = *job;
                demandJobsPool.erase(job);
                // Started but not awaited: the new cycle waits for the end of the frame and then
                // reads the demandJob just set.
                actor->SetRoutine(ActorLifeCycleCR(actor.Get()), false);
                co_return;
            }
        }
    }
    actor->demandJob = {};
    GotoWaitQueue(actor.Get());
}
