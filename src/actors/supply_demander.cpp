/*
 * Keeps a facility's request with the shop's worker managers in step with its free room. The
 * routine finds its parts and the suitable managers once, then on each pass either asks for a
 * worker or takes the request back.
 */
#include "actors/supply_demander.h"

#include <algorithm>
#include <vector>

#include "platform/scene/game_object.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_manager_base.h"
#include "products/jobs/shop_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container_base.h"

using namespace platform;

Routine SupplyDemander::DemandCR() {
    // What is missing now stays missing: a demander without its parts idles for good.
    ShopBase* shop = GetComponentInParent<ShopBase>();
    // A job on the object itself wins over one on a child.
    ActorDemandJobBase* found = GetComponent<ActorDemandJobBase>();
    if (!found)
        found = GetComponentInChildren<ActorDemandJobBase>();
    if (!shop || !found)
        co_return;
    const Ref<ActorDemandJobBase> job = found;
    const Ref<ProductAllocaterBase> allocater = found->GetComponent<ProductAllocaterBase>();
    const Ref<ProductContainerBase> container = found->GetComponent<ProductContainerBase>();
    if (!allocater || !container)
        co_return;

    std::vector<Ref<ActorManagerBase>> managers;
    // Chosen once, from the allocator's list as it stands now; a kind added later brings in no
    // further manager.
    for (ActorManagerBase* manager : shop->GetGameObject().GetComponentsInChildren<ActorManagerBase>()) {
        if (manager->DealsInAny(allocater->definitions))
            managers.emplace_back(manager);
    }

    while (true) {
        // Waiting first puts the earliest request waitTime seconds after start-up.
        co_await wait::Seconds{waitTime};
        if (!job || !container)
            co_return;
        // A manager destroyed between passes counts as holding nothing.
        const auto pending = [&job](const Ref<ActorManagerBase>& manager) {
            return manager && manager->HoldsDemandJob(*job);
        };
        if (container->Available()) {
            if (std::none_of(managers.begin(), managers.end(), pending)) {
                for (const Ref<ActorManagerBase>& manager : managers) {
                    // The first manager in the list with a free worker gets the request. When none
                    // has one, nothing is queued and the next pass tries again.
                    if (manager && manager->HasFree()) {
                        manager->Request(&GetGameObject());
                        break;
                    }
                }
            }
        } else {
            // There is no early exit, so each manager that holds the job is told to drop it.
            for (const Ref<ActorManagerBase>& manager : managers) {
                if (pending(manager))
                    manager->Remove(&GetGameObject());
            }
        }
    }
}
