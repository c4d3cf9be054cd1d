#pragma once

#include <vector>

#include "actors/shop.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "upgrades/upgrade_item.h"

/// A list of upgrade items inside a shop; pads open popups that sell its levels.
class Upgrader : public platform::Component {
public:
    std::vector<UpgradeItem> upgrades;
    /// The nearest shop among its object and the ancestors, found when first enabled.
    platform::Ref<Shop> ownerShop;

    /// Keys every item under the shop and re-applies stored levels, in list order.
    void OnFirstEnable() override;

    /// The item at `index`, or null.
    UpgradeItem* Item(size_t index) { return index < upgrades.size() ? &upgrades[index] : nullptr; }
};
