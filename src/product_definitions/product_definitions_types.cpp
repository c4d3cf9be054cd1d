/*
 * Describes the product definitions and the product item to the reflection registry, field by
 * field. Media types go first because the bounds fields use them, and each definition kind follows
 * the one it names as its base.
 */
#include "product_definitions/product_definitions_types.h"

#include "platform/media/media_types.h"
#include "platform/scene/reflection/type_info.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"

using platform::Register;

void RegisterProductDefinitionsTypes() {
    // Bounds and renderers the items measure themselves with.
    platform::RegisterMediaTypes();

    // Definitions: data assets authored with the scene and found by name.
    Register<ProductDefinitionBase>("ProductDefinitionBase", "Tarn.Engines.IAE.Base.ProductDefinitionBase")
        .Field("productItemTemplate", &ProductDefinitionBase::productItemTemplate)
        .Field("title", &ProductDefinitionBase::title)
        .Field("icon", &ProductDefinitionBase::icon)
        .Field("useCustomBounds", &ProductDefinitionBase::useCustomBounds)
        .Field("customBounds", &ProductDefinitionBase::customBounds);
    // Has no fields of its own; the base link connects it to those registered above.
    Register<ProductDefinition>("ProductDefinition", "Tarn.Engines.IAE.Main.ProductDefinition")
        .Base<ProductDefinitionBase>();
    Register<PricedProductDefinition>("PricedProductDefinition", "PricedProductDefinition")
        .Base<ProductDefinition>()
        .Field("price", &PricedProductDefinition::price);

    // `boundsAssinged` and `mBounds` belong together: the flag without its box would make
    // `GetBounds` return an empty one. Private `mBounds` is reachable because `ProductItem`
    // befriends this function.
    Register<ProductItem>("ProductItem", "ProductItem")
        .Field("definition", &ProductItem::definition)
        .Field("reservedFor", &ProductItem::reservedFor)
        .Field("isStacked", &ProductItem::isStacked)
        .Field("boundsAssinged", &ProductItem::boundsAssinged)
        .PrivateField("mBounds", &ProductItem::mBounds);
}
