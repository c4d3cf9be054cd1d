/*
 * Moves products one at a time between an interactor's container and this object for as long as
 * the interactor is served. Creation links the allocator to its canvas, its jobs and the shop's
 * managers. Activate then starts one InteractionCR per container and records it in
 * `containersDict`; Deactivate removes the record and stops the routine. Each pass may take a
 * product, give one or do neither, depending on the jobs on this object and the marker components
 * on the interactor.
 */
#include "products/product_allocater_base.h"

#include <algorithm>

#include "extensions/list_extensions.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_manager_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/jobs/demander_actor_base.h"
#include "products/jobs/shop_base.h"
#include "products/jobs/supplier_actor_base.h"
#include "products/product_container_base.h"
#include "products/product_progress_canvas_base.h"

using namespace platform;

void ProductAllocaterBase::OnCreate() {
    // Each of these may be missing, and InteractionCR reads meaning into that: a demand job allows
    // taking, a supply job allows giving, and without a container taken products are destroyed and
    // given ones are generated.
    container = GetComponent<ProductContainerBase>();
    demandJob = GetComponent<ActorDemandJobBase>();
    supplyJob = GetComponent<ActorSupplyJobBase>();

    // Inactive ones count: creation may run while the subtree is still being switched on.
    productProgressCanvas = GetComponentInChildren<ProductProgressCanvasBase>(true);
    // Only the first definition is shown, even when the allocator deals in several.
    if (ProductProgressCanvasBase* rings = productProgressCanvas.Get(); rings && !definitions.empty()) {
        rings->SetProductDefiniton(definitions.front().Get());
    }

    // The shop's managers that deal in one of our kinds; outside a shop there are none.
    actorManagers.clear();
    if (auto* shop = GetComponentInParent<ShopBase>()) {
        for (ActorManagerBase* manager : shop->GetGameObject().GetComponentsInChildren<ActorManagerBase>()) {
            if (manager->DealsInAny(definitions))
                actorManagers.emplace_back(manager);
        }
    }

    // Workers can be sent to fetch from here.
    if (ActorSupplyJobBase* job = supplyJob.Get()) {
        for (const Ref<ActorManagerBase>& entry : actorManagers) {
            ActorManagerBase* manager = entry.Get();
            // The manager's own Prepare may already have found this job, so it is added only if
            // absent.
            if (manager && !manager->HoldsSupplyJob(*job))
                manager->supplyJobsPool.emplace_back(job);
        }
    }
}

// The result points into `containersDict` and is valid only until that list changes, so callers
// copy the entry before they erase it.
ProductAllocaterBase::Serving* ProductAllocaterBase::FindServing(const ProductContainerBase* target) {
    for (Serving& serving : containersDict) {
        if (serving.container.Get() == target)
            return &serving;
    }
    return nullptr;
}

void ProductAllocaterBase::DropDeadServings() {
    std::erase_if(containersDict, [](Serving& serving) {
        // A record is kept only while both the container and the component running its routine are
        // alive.
        if (serving.container.Alive() && serving.runner.Alive())
            return false;
        // A dead runner has taken its routines with it; stopping one then does nothing.
        serving.routine.Stop();
        return true;
    });
}

void ProductAllocaterBase::Activate(GameObject* interactor) {
    if (!interactor)
        return;
    auto* served = interactor->GetComponent<ProductContainerBase>();
    if (!served)
        return;
    // On the actor, stopping the actor's routines also stops the transfer.
    Component* runner = interactor->GetComponent<ActorBase>();
    // A body without an ActorBase is served by a routine on the allocator, which then ends with
    // the allocator.
    if (!runner)
        runner = this;

    DropDeadServings();
    // One routine per container: one still serving it would go on unrecorded after the body leaves.
    if (Serving* previous = FindServing(served)) {
        // Copied because the erase below invalidates `previous`, while the routine handle is still
        // needed.
        Serving old = *previous;
        std::erase_if(containersDict,
                      [served](const Serving& serving) { return serving.container.Get() == served; });
        old.routine.Stop();
    }
    RoutineHandle routine = runner->StartRoutine(InteractionCR(interactor));
    containersDict.push_back(Serving{served, runner, routine});
}

void ProductAllocaterBase::Deactivate(GameObject* interactor) {
    if (!interactor)
        return;
    auto* served = interactor->GetComponent<ProductContainerBase>();
    if (!served)
        return;
    Serving* serving = FindServing(served);
    // A body that is not being served returns here, before any progress ring is touched.
    if (!serving)
        return;
    if (ProductProgressCanvasBase* rings = productProgressCanvas.Get())
        rings->StopProgress(interactor, true);
    Serving stopped = *serving;
    std::erase_if(containersDict, [served](const Serving& entry) { return entry.container.Get() == served; });
    // Stopping during a transfer's wait leaves the product where it was, because products move
    // only after the wait.
    stopped.routine.Stop();
}

// The order of `definitions` is the priority: with A before B, a source holding two B and one A
// yields A first, then B twice.
ProductDefinitionBase* ProductAllocaterBase::FirstHeldDefinition(ProductContainerBase& source) const {
    for (const Ref<ProductDefinitionBase>& entry : definitions) {
        ProductDefinitionBase* kind = entry.Get();
        if (kind && source.HasProduct(kind))
            return kind;
    }
    return nullptr;
}

void ProductAllocaterBase::StartRing(GameObject& key, float duration) {
    if (ProductProgressCanvasBase* rings = productProgressCanvas.Get())
        rings->StartProgress(&key, duration);
}

Routine ProductAllocaterBase::InteractionCR(GameObject* interactor) {
    // The routine may run on an actor and outlive this allocator, so it holds everything by handle and
    // checks after every wait.
    const Ref<ProductAllocaterBase> self = this;
    const Ref<GameObject> who = interactor;
    while (self && who) {
        Ref<ProductContainerBase> ci = who->GetComponent<ProductContainerBase>();
        // Mode 1 only gives, -1 only takes, and 0 lets the jobs decide. It leaves 0 only when both
        // jobs are present and the interactor carries a marker; with both markers the demander
        // wins. An unmarked body at such an allocator is first asked for a product and is given
        // one only if that step did not start.
        int mode = 0;
        if (demandJob && supplyJob) {
            if (who->GetComponent<DemanderActorBase>()) {
                mode = 1;
            } else if (who->GetComponent<SupplierActorBase>()) {
                mode = -1;
            }
        }

        // Stays true when the taking step finds no matching product or a full stock, so the same
        // pass can go on to give. Without a container on the interactor both steps are skipped.
        bool tryGive = ci.Alive();
        // Take from the interactor.
        if (ci && (mode == -1 || (mode == 0 && demandJob))) {
            Ref<ProductContainerBase> own = container;
            if (!own) {
                if (ProductDefinitionBase* kind = FirstHeldDefinition(*ci)) {
                    // A plain pointer could dangle after the wait, so the kind is kept as a
                    // handle.
                    const Ref<ProductDefinitionBase> wanted = kind;
                    StartRing(GetGameObject(), demandDuration);
                    co_await wait::Seconds{demandDuration};
                    // Has to precede any use of members, GetWorld() included, since the allocator
                    // may be gone by now.
                    if (!self || !who)
                        co_return;
                    if (ci && wanted) {
                        // The stack may have changed during the wait, so the result is tested
                        // before anything is destroyed.
                        if (ProductItem* taken = ci->UseProduct(wanted.Get(), nullptr)) {
                            GetWorld()->Destroy(&taken->GetGameObject());
                        }
                    }
                    // Cleared even if nothing was taken in the end: a pass that spent its wait on
                    // taking does not also give.
                    tryGive = false;
                }
            } else if (own->Available()) {
                if (ProductDefinitionBase* kind = FirstHeldDefinition(*ci)) {
                    const Ref<ProductDefinitionBase> wanted = kind;
                    StartRing(own->GetGameObject(), demandDuration);
                    co_await wait::Seconds{demandDuration};
                    if (!self || !who)
                        co_return;
                    if (ci && own && wanted) {
                        if (ProductItem* taken = ci->UseProduct(wanted.Get(), &own->GetGameObject())) {
                            own->Pull(taken, who.Get());
                        }
                        if (!own->Available()) {
                            // Full: workers stop being sent here.
                            const std::vector<Ref<ActorManagerBase>> managers = actorManagers;
                            // Walks a copy, because Remove is virtual and may lead to changes in
                            // `actorManagers`. Remove can also stop the routines of the very actor
                            // this one runs on, if that actor is serving this object's demand job.
                            for (const Ref<ActorManagerBase>& manager : managers) {
                                if (manager)
                                    manager->Remove(&GetGameObject());
                            }
                        }
                    }
                    tryGive = false;
                }
            }
        }

        // Give to the interactor.
        if (tryGive && ci && (mode == 1 || (mode == 0 && supplyJob)) && ci->Available()) {
            Ref<ProductContainerBase> own = container;
            if (!own) {
                // With no pick or an empty handle, the pass goes straight to the closing wait.
                if (const Ref<ProductDefinitionBase>* pick =
                        ListExtensions::GetRandom(GetWorld()->GetProcess(), definitions);
                    pick && *pick) {
                    // `pick` only points at a handle stored elsewhere, so the handle is copied
                    // before the wait.
                    const Ref<ProductDefinitionBase> kind = *pick;
                    StartRing(ci->GetGameObject(), supplyDuration);
                    co_await wait::Seconds{supplyDuration};
                    if (!self || !who)
                        co_return;
                    if (ci && kind) {
                        // Generated only after the wait, so an interactor that leaves early causes
                        // no product to be made.
                        if (ProductItem* made = kind->Generate(GetTransform()))
                            ci->Pull(made, nullptr);
                    }
                }
            } else if (ProductDefinitionBase* kind = FirstHeldDefinition(*own)) {
                const Ref<ProductDefinitionBase> offered = kind;
                StartRing(ci->GetGameObject(), supplyDuration);
                co_await wait::Seconds{supplyDuration};
                if (!self || !who)
                    co_return;
                if (ci && own && offered) {
                    // The own stock may have been emptied during the wait by another interactor's
                    // routine, so the result can be null.
                    if (ProductItem* given = own->UseProduct(offered.Get(), &ci->GetGameObject())) {
                        ci->Pull(given, who.Get());
                    }
                }
            }
        }

        // Reached also when nothing was moved; without this wait such a pass would loop without
        // ever yielding. With `demandDuration` 0.2 and `interactDuration` 0.1, products are taken
        // about 0.3 seconds apart.
        co_await wait::Seconds{interactDuration};
    }
}
