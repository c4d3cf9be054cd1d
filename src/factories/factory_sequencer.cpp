/*
 * Turns each product's place in the container's list into a grid cell and tweens the product
 * there. Reorder goes through the whole list again on every call, so the layout follows list order
 * and keeps no state of its own.
 */
#include "factories/factory_sequencer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "factories/stored_value.h"
#include "platform/scene/tweens/tweens.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

glm::vec3 FactorySequencer::CellOf(int k) const {
    // A limit below 1 would divide by zero; a single column is the nearest sound layout.
    const int perRow = std::max(1, xStackingLimit);
    const int perLayer = perRow * std::max(1, zStackingLimit);
    // With both limits at 3, product 14 gets x = 14 % 3 = 2, z = (14 / 3) % 3 = 1 and y = 14 / 9 =
    // 1.
    const int x = k % perRow;
    const int z = (k / perRow) % std::max(1, zStackingLimit);
    const int y = k / perLayer;
    return {static_cast<float>(x) * _stackingOffsetX, static_cast<float>(y) * _stackingOffsetY,
            static_cast<float>(z) * _stackingOffsetZ};
}

void FactorySequencer::OnFirstEnable() {
    if (xStackingLimit < 1 || zStackingLimit < 1)
        WarnAbout(*this, "has a stacking limit below 1; it counts as 1");
}

void FactorySequencer::Reorder() {
    ProductContainerBase* container = Container();
    if (!container)
        return;
    int k = 0;
    for (const auto& entry : container->products) {
        ProductItem* item = entry.Get();
        // Counted before the null check, so an empty entry still takes up its cell.
        const int cell = k++;
        if (!item)
            continue;
        Transform& t = item->GetTransform();
        // A move left from an earlier reorder would pull against the new one.
        KillTweens(t);
        TweenRotate(t, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kTweenDuration);
        TweenLocalMove(t, CellOf(cell), kTweenDuration);
        item->isStacked = true;
    }
}
