#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class Collider;
}  // namespace platform

class ProductContainerBase;
class ProductItem;

/// The empty barrel's trigger: touching a drop platform (tag "Platform") while the player carries it puts
/// it onto the platform's container when that has room, with a release sound either way.
class EmptyBarrel : public platform::Component {
public:
    /// The product among its ancestors, taken at start.
    platform::Ref<ProductItem> _productItem;
    /// One-shot clip played on the shared sound source.
    std::string releaseSound;

    void OnFirstEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    /// The product of `container` that this barrel belongs to; none when the container does not hold it.
    ProductItem* HeldIn(ProductContainerBase& container) const;

private:
    bool mWarnedNoContainer = false;
};
