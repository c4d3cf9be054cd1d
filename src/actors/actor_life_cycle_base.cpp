/*
 * Keeps a place listed with the nearest requester above it, and remembers that requester so the
 * later removal reaches the same list.
 */
#include "actors/actor_life_cycle_base.h"

#include <algorithm>

#include "actors/actor_requester_base.h"
#include "platform/scene/game_object.h"
#include "products/jobs/shop_base.h"

using namespace platform;

void ActorLifeCycleBase::Register() {
    ownerShop = GetComponentInParent<ShopBase>();
    requester = GetComponentInParent<ActorRequesterBase>();
    ActorRequesterBase* above = requester.Get();
    if (!above)
        return;
    // Registering again must not add a second entry.
    const bool listed =
        std::any_of(above->actorLifeCycles.begin(), above->actorLifeCycles.end(),
                    [this](const Ref<ActorLifeCycleBase>& place) { return place.Get() == this; });
    if (!listed)
        above->actorLifeCycles.emplace_back(this);
}

void ActorLifeCycleBase::Unregister() {
    if (ActorRequesterBase* above = requester.Get()) {
        // Dead references leave in the same pass, and a repeated call finds nothing more to
        // remove.
        std::erase_if(above->actorLifeCycles,
                      [this](const Ref<ActorLifeCycleBase>& place) { return !place || place.Get() == this; });
    }
}
