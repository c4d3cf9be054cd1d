#pragma once

#include <cstdint>
#include <string>

/// One level of an upgrade item: what buying it says and costs.
struct UpgradeItemInfo {
    /// The line describing the next level.
    std::string infoTitle;
    /// Sprite that replaces the item's icon while this level is offered; empty keeps it.
    std::string icon;
    /// Money price (the orange button); 0 makes the level free.
    int32_t price = 0;
    /// Price of the green button; -1 hides that button.
    int32_t rewardPrice = 0;
};
