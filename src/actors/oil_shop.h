#pragma once

#include "actors/shop.h"
#include "platform/core/handle.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

/// The oil field's shop.
class OilShop : public Shop {
public:
    /// Switched on while the forklift is driven and off when it is left.
    platform::Ref<platform::GameObject> boundaries;
    /// The area of the petrol holes.
    platform::Ref<platform::Transform> petrolholesArea;
};
