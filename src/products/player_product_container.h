#pragma once

#include <string>

#include "products/product_container.h"

/// The player's carried stack: every product that comes in gives a light tap and a sound.
class PlayerProductContainer : public ProductContainer {
public:
    /// Clip played on the shared sound source at every pull; empty plays nothing.
    std::string pullSound;

    /// The container's pull, then a light haptic tap and `pullSound` once.
    void Pull(ProductItem* product, platform::GameObject* interactor) override;
};
