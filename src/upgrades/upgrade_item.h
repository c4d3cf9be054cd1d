#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "upgrades/method_item_config.h"
#include "upgrades/upgrade_item_info.h"

class Upgrader;

/// One line of an upgrader: its stored level, a price per level, and the level operation it drives.
struct UpgradeItem {
    std::string id;
    std::string title;
    /// Sprite of the item.
    std::string icon;
    /// Entry n is the purchase that raises the level from n to n + 1.
    std::vector<UpgradeItemInfo> infos;
    MethodItemConfig methodConfig;
    /// Set at start: the owner shop's key, the upgrader's name and the id.
    std::string storageKey;

    /// Builds the key under `ownerUpgrader` and re-applies a stored level above 0.
    void SetStorageKey(Upgrader& ownerUpgrader);
    /// The stored level, read clamped to 0 .. the number of levels; 0 before a key is set.
    int32_t currentLevel() const;
    /// Stores `value` and, above 0, applies it through the method config.
    void setCurrentLevel(int32_t value);
    /// The next purchase, or null at the maximum.
    const UpgradeItemInfo* info() const;

    /// The upgrader the item belongs to (set with the key); null before.
    Upgrader* ownerUpgrader() const { return mOwner; }

private:
    // The upgrader owns its items, so the observer lives exactly as long as the item.
    Upgrader* mOwner = nullptr;
};
