#include "product_definitions/product_definition_base.h"

#include "configurable/configurable_extensions.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "product_definitions/product_item.h"

using namespace platform;

ProductItem* ProductDefinitionBase::Generate(Transform& parent) {
    GameObject* itemTemplate = productItemTemplate.Get();
    if (!itemTemplate) {
        // Definitions are assets, not components: the parent's world hears of it.
        if (World* world = parent.GetGameObject().GetWorld())
            world->GetLog().Error("ProductDefinition " + Name() +
                                  ": no productItemTemplate to generate from");
        return nullptr;
    }
    // Definitions are assets, not components, so the copy takes its world from the parent.
    GameObject* product = configurable::detail::Spawn<GameObject>(nullptr, nullptr, itemTemplate, &parent);
    if (!product)
        return nullptr;
    // Templates usually carry their ProductItem already; a second one would leave the product with two
    // identities, the first found of which no container holds.
    auto* item = product->GetComponent<ProductItem>();
    if (!item)
        item = ConfigurableExtensions::TarnAddComponent<ProductItem>(*product);
    item->definition = this;
    return item;
}
