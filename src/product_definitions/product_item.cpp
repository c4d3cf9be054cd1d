/*
 * Works out a product's local box once and keeps it, so later changes to the hierarchy or
 * definition go unseen until `SetBounds` replaces it.
 */
#include "product_definitions/product_item.h"

#include "extensions/transform_extensions.h"
#include "product_definitions/product_definition_base.h"

using namespace platform;

Bounds ProductItem::GetBounds() {
    if (!boundsAssinged) {
        const ProductDefinitionBase* kind = definition.Get();
        // An item without a live definition is measured too.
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
