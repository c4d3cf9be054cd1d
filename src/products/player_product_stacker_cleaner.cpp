/*
 * Empties the registered player's stack when a tagged body leaves, and fits the wall variant's
 * trigger to its shop. The leaving body only sets this off: the container is searched from the
 * player held by Lazy.
 */
#include "products/player_product_stacker_cleaner.h"

#include "frame/lazy.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/rect_transform.h"
#include "products/jobs/shop_base.h"
#include "products/product_container_base.h"
#include "products/trigger_bodies.h"

using namespace platform;

void PlayerProductStackerCleaner::OnTriggerExit(Collider& other) {
    if (!products::detail::TaggedBodyOf(other, "Player"))
        return;
    // The registry holds the player by handle; its class belongs to the player code, so reach it as a
    // component.
    auto* player = dynamic_cast<Component*>(Lazy::Of(*this).player.GetObject());
    if (!player)
        return;
    if (auto* container = player->GetComponentInChildren<ProductContainerBase>())
        container->DestroyAllProducts();
}

void WallsProductStackerCleaner::OnFirstEnable() {
    auto* shop = GetComponentInParent<ShopBase>();
    auto* rect = shop ? shop->GetComponent<RectTransform>() : nullptr;
    if (!rect)
        return;
    // A collider already present is resized but keeps its own `isTrigger` setting.
    auto* box = GetComponent<BoxCollider>();
    if (!box) {
        box = GetGameObject().AddComponent<BoxCollider>();
        box->isTrigger = true;
    }
    box->center = glm::vec3(0.0f, 1.0f, 0.0f);
    // A 10 by 6 rectangle gives a box 11 wide, 2 high and 7 deep; centred at height 1, it spans
    // local heights 0 to 2.
    box->size = glm::vec3(rect->Width() + 1.0f, 2.0f, rect->Height() + 1.0f);
}
