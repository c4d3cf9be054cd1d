/*
 * Spreads the container's products over the shelf's free spots, in the container's order, by
 * making each product a child of its spot and tweening it to the spot's origin.
 */
#include "factories/shelf_sequencer.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include "platform/scene/tweens/tweens.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

void ShelfSequencer::Reorder() {
    ProductContainerBase* container = Container();
    if (!container)
        return;
    std::vector<Transform*> freeSpots;
    for (const auto& node : nodes) {
        if (Transform* spot = node.Get(); spot && spot->ChildCount() == 0)
            freeSpots.push_back(spot);
    }
    Transform& shelf = container->GetTransform();
    for (const auto& entry : container->products) {
        if (freeSpots.empty())
            break;
        ProductItem* item = entry.Get();
        if (!item)
            continue;
        Transform& t = item->GetTransform();
        // A product already on a spot has that spot as its parent, so repeated calls leave it
        // alone.
        if (t.Parent() != &shelf)
            continue;
        const auto spotAt =
            std::min_element(freeSpots.begin(), freeSpots.end(), [&t](Transform* a, Transform* b) {
                return glm::distance(a->Position(), t.Position()) <
                       glm::distance(b->Position(), t.Position());
            });
        Transform* spot = *spotAt;
        // Removing the spot claims it, since the list was gathered before the loop and would
        // otherwise offer it to the next product.
        freeSpots.erase(spotAt);
        t.SetParent(spot);
        KillTweens(t);
        TweenScale(t, glm::vec3(1.0f), 0.3);
        TweenLocalMove(t, glm::vec3(0.0f), 0.3);
        TweenLocalRotate(t, glm::vec3(0.0f), 0.2);
    }
    NotifyStacker();
}
