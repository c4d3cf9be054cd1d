/*
 * Lays the container's products out in list order, each starting at the height where the boxes
 * below it end, then notifies the stacker.
 */
#include "products/carry_product_sequencer.h"

#include "platform/scene/tweens/tweens.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

void CarryProductSequencer::Reorder() {
    ProductContainerBase* container = Container();
    if (!container)
        return;
    float height = 0.0f;
    for (const Ref<ProductItem>& entry : container->products) {
        ProductItem* item = entry.Get();
        if (!item)
            continue;
        Transform& t = item->GetTransform();
        // Ends tweens of an earlier layout, which could otherwise compete with the new ones for
        // the same transform.
        KillTweens(t);
        TweenScale(t, glm::vec3(1.0f), tweenDuration);
        // The tween may outlast the product, so its callback holds a handle.
        Ref<ProductItem> moved = item;
        TweenLocalMove(t, glm::vec3(offset.x, offset.y + height, offset.z), tweenDuration)
            .OnComplete([moved] {
                if (ProductItem* landed = moved.Get())
                    landed->isStacked = true;
            });
        const Bounds box = item->GetBounds();
        // Boxes 0.4 and 0.6 high put the third product 1.0 above `offset`.
        height += box.Max().y - box.Min().y;
    }
    NotifyStacker();
}
