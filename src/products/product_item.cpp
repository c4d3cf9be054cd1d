/*
 * Works out a product's box on first request and keeps it, so later changes to the definition or
 * the hierarchy do not alter it while boundsAssinged stays set.
 */
#include "products/product_item.h"

#include "products/product_definition_base.h"
#include "products/transform_extensions.h"

using namespace platform;

Bounds ProductItem::GetBounds() {
    if (!boundsAssinged) {
        const ProductDefinitionBase* kind = definition.Get();
        mBounds = kind && kind->useCustomBounds
                      ? kind->customBounds
                      : TransformExtensions::GetLocalBoundsForObject(GetTransform());
        boundsAssinged = true;
    }
    return mBounds;
}

void ProductItem::SetBounds(const Bounds& bounds) {
    mBounds = bounds;
    boundsAssinged = true;
}
