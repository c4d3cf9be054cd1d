/*
 * Lays the container's products out in a straight row by tweening each one to full size and to its
 * own slot.
 */
#include "products/simple_product_container_sequencer.h"

#include "platform/scene/tweens/tweens.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

void SimpleProductContainerSequencer::Reorder() {
    ProductContainerBase* container = Container();
    if (!container)
        return;
    for (size_t i = 0; i < container->products.size(); ++i) {
        ProductItem* item = container->products[i].Get();
        if (!item)
            continue;
        Transform& t = item->GetTransform();
        // Ends earlier tweens first, so they cannot pull the product back towards an old slot.
        KillTweens(t);
        TweenScale(t, glm::vec3(1.0f), tweenDuration);
        TweenLocalMove(t, offset + static_cast<float>(i) * arrangeOffset, tweenDuration);
    }
    NotifyStacker();
}
