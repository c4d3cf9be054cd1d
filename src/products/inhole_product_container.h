#pragma once

#include "products/product_container.h"

/// A container products are dropped into: they keep their rotation, and every drop asks for an
/// interstitial.
class InholeProductContainer : public ProductContainer {
public:
    /// The pull steps without resetting the rotation, then the "ResourceGive" interstitial request.
    void Pull(ProductItem* product, platform::GameObject* interactor) override;
};
