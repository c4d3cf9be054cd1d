#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "products/jobs/actor_manager_base.h"

class Actor;
class ProductDefinitionBase;

/// The shop's worker manager: its actors fetch from supply jobs, deliver to the demand they were given,
/// chain to another queued demand while they still carry something, and line up at the wait queue.
class ActorManager : public ActorManagerBase {
public:
    /// The worker created by CreateActor.
    platform::Ref<Actor> employeeActorTemplate;
    /// Last level given to ChangeActorCapacity.
    int32_t currentActorCapacity = 0;
    /// Last level given to ChangeActorSpeed.
    int32_t currentActorSpeed = 0;

    /// Fetch if needed, walk to the demand, deliver, then chain or go back to wait. Runs on the actor.
    platform::Routine ActorLifeCycleCR(ActorBase* actor) override;
    /// Walks the actor, everything else it did stopped, to its slot: one unit per index along the
    /// wait queue's forward direction.
    void GotoWaitQueue(ActorBase* actor) override;

    /// A new worker under the wait queue, sent to its slot; null, with a warning, without a template.
    virtual Actor* CreateActor();
    /// Creates workers until there are `level`; never removes any.
    virtual void ChangeActorCount(int level);
    /// Records the level; nothing else reads it yet.
    virtual void ChangeActorCapacity(int level);
    /// Sets every present actor's speed to 3.5 × (1 + 0.2 × level).
    virtual void ChangeActorSpeed(int level);
    /// Fills the actor's container from the supply jobs, the first product of `requestedProduct`; sends
    /// the actor back to wait, its job cleared, when no supply has one. Runs on the actor.
    virtual platform::Routine GetProducts(ActorBase* actor, ProductDefinitionBase* requestedProduct);
    /// A freshly shuffled copy of the supply pool.
    virtual std::vector<platform::Ref<ActorSupplyJobBase>> RearrangedJobProducersPool();
    /// Takes one product from `supply`: ends once the actor holds one more or the supply runs dry.
    virtual platform::Routine PullProduct(ActorBase* actor, ActorSupplyJobBase* supply);

    /// The navigation speed of a speed level.
    static float SpeedOfLevel(int level);

private:
    /// Whether `supply` can give `actor` anything: a deliverer at an allocator that both takes and gives
    /// is only ever taken from (warned once per pair).
    bool UsableBy(ActorSupplyJobBase& supply, ActorBase& actor);
    /// The actor's index in `actors`, or the count when it is not there.
    size_t SlotOf(const ActorBase& actor) const;

    std::vector<std::pair<platform::Ref<ActorSupplyJobBase>, platform::Ref<ActorBase>>> mWarnedPairs;
};
