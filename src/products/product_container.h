#pragma once

#include "products/product_container_base.h"

/// The container facilities use. Emptying it shrinks the products away and leaves the stored value and the
/// label as they were.
class ProductContainer : public ProductContainerBase {
public:
    /// Each product shrinks to nothing over 0.3 s and is destroyed then; the list empties at once and the
    /// rest re-lays out. Neither saves nor updates the label.
    void DestroyAllProducts() override;
};
