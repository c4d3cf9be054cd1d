#pragma once

#include "actors/shop.h"
#include "platform/core/handle.h"

class ProductAllocater;

/// The coffee shop, whose leaving customers pass by the promotion shelf.
class CoffeeShop : public Shop {
public:
    /// The shelf customers take a promotion product from on their way out.
    platform::Ref<ProductAllocater> promotionShelf;
};
