/*
 * Destroys the products of a leaving "Player" body, looking for the container on that body's own
 * object and not in its children.
 */
#include "products/player_product_container_cleaner.h"

#include "products/product_container_base.h"
#include "products/trigger_bodies.h"

using namespace platform;

void PlayerProductContainerCleaner::OnTriggerExit(Collider& other) {
    GameObject* body = products::detail::TaggedBodyOf(other, "Player");
    if (!body)
        return;
    if (auto* container = body->GetComponent<ProductContainerBase>())
        container->DestroyAllProducts();
}
