#include "player/player_carry_product_sequencer.h"

#include "platform/scene/transform.h"
#include "player/detail/registered_player.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

void PlayerCarryProductSequencer::OnPhysicsStep() {
    const float walkingSpeed = player::detail::RegisteredPlayerSpeed(*this);
    if (walkingSpeed == 0.0f || !isLeaning)
        return;
    ProductContainerBase* container = Container();
    if (!container || container->products.empty())
        return;
    const float count = static_cast<float>(container->products.size());
    float height = 0.0f;
    for (size_t i = 0; i < container->products.size(); ++i) {
        ProductItem* item = container->products[i].Get();
        // Products still flying to their place belong to the layout's tween, not to the lean.
        if (!item || !item->isStacked)
            continue;
        // The share of the stack below the product, as a fraction: the top leans most.
        const float share = static_cast<float>(i) / count;
        const float lean = leanCurve.Evaluate(leanConstant * (share * walkingSpeed));
        item->GetTransform().SetLocalPosition({offset.x, offset.y + height, offset.z - lean});
        const Bounds box = item->GetBounds();
        height += box.Max().y - box.Min().y;
    }
}
