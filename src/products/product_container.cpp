/*
 * Empties a container with a shrink animation instead of destroying its products on the spot.
 */
#include "products/product_container.h"

#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "product_definitions/product_item.h"
#include "products/product_container_sequencer_base.h"

using namespace platform;

namespace {
constexpr double kShrinkSeconds = 0.3;
}

void ProductContainer::DestroyAllProducts() {
    ProductList leaving;
    // The member list is emptied before the loop, so the container already counts 0 products while
    // the old ones are still shrinking.
    leaving.swap(products);
    for (const Ref<ProductItem>& entry : leaving) {
        ProductItem* item = entry.Get();
        if (!item)
            continue;
        ForgetHolder(*item);
        // The callback holds a handle, not a pointer: the object may be destroyed by something
        // else during the 0.3 s, and `Get` then yields null.
        Ref<GameObject> object = &item->GetGameObject();
        KillTweens(item->GetTransform());
        Tween shrink = TweenScale(item->GetTransform(), 0.0f, kShrinkSeconds).OnComplete([object] {
            if (GameObject* shrunk = object.Get()) {
                if (World* world = shrunk->GetWorld())
                    world->Destroy(shrunk);
            }
        });
        // Without a tween (no world to run it) there is nothing to wait for.
        if (!shrink.IsActive()) {
            if (World* world = item->GetWorld())
                world->Destroy(&item->GetGameObject());
        }
    }
    if (ProductContainerSequencerBase* sequencer = Sequencer())
        sequencer->Reorder();
}
