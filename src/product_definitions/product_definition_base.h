#pragma once

#include <string>

#include "platform/media/bounds.h"
#include "platform/scene/resources/asset.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

namespace platform {
class Transform;
}

class ProductItem;

/// One product kind (barrel, pallet, tire, ...): a data asset shared by every product of that kind. Its
/// name is the product's identity in saved containers, so it must stay unique among definitions.
class ProductDefinitionBase : public platform::Asset {
public:
    /// What one product looks like; instantiated by Generate.
    platform::Ref<platform::GameObject> productItemTemplate;
    /// Display name.
    std::string title;
    /// Sprite shown by capacity labels, progress rings and price rows.
    std::string icon;
    /// Use `customBounds` instead of measuring the template.
    bool useCustomBounds = false;
    /// The product's box in its own local space.
    platform::Bounds customBounds;

    /// A new product of this kind under `parent` (keeping the template's local placement), in no container
    /// yet. Null, with an error line naming the definition, when the template is missing.
    virtual ProductItem* Generate(platform::Transform& parent);
};

/// The definition kind used by product assets.
class ProductDefinition : public ProductDefinitionBase {};

/// A definition whose shipped products earn money.
class PricedProductDefinition : public ProductDefinition {
public:
    /// Money one shipped product of this kind earns.
    int price = 0;
};
