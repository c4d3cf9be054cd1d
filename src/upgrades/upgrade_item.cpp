/*
 * Keeps an upgrade item's level in the process's preferences, not in the item, so each read goes
 * back to the store. SetStorageKey has to run first: until the owner and key are set, reads give 0
 * and writes are dropped. A restored level and a newly stored one are applied through the same
 * methodConfig call.
 */
#include "upgrades/upgrade_item.h"

#include <algorithm>

#include "frame/storage_keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "upgrades/upgrader.h"

using namespace platform;

void UpgradeItem::SetStorageKey(Upgrader& ownerUpgrader) {
    mOwner = &ownerUpgrader;
    const Shop* shop = ownerUpgrader.ownerShop.Get();
    const std::string shopKey = shop ? shop->StorageKey() : std::string();
    // The key is built from the upgrader's object name and the item id, so changing either leaves
    // the level stored before under a key that is no longer read.
    storageKey = StorageKeys::Child(StorageKeys::Child(shopKey, ownerUpgrader.GetGameObject().Name()), id);
    if (const int32_t level = currentLevel(); level > 0)
        methodConfig.Execute(ownerUpgrader, level);
}

int32_t UpgradeItem::currentLevel() const {
    Process* process = mOwner ? mOwner->GetProcess() : nullptr;
    if (!process || storageKey.empty())
        return 0;
    const int32_t stored =
        process->Prefs().GetInt(StorageKeys::WithSuffix(storageKey, StorageKeys::kUpgradeLevelSuffix), 0);
    // The level is applied as it stands: a huge stored value would otherwise ask for that many workers.
    return std::clamp(stored, 0, static_cast<int32_t>(infos.size()));
}

void UpgradeItem::setCurrentLevel(int32_t value) {
    Process* process = mOwner ? mOwner->GetProcess() : nullptr;
    if (!process || storageKey.empty())
        return;
    process->Prefs().SetInt(StorageKeys::WithSuffix(storageKey, StorageKeys::kUpgradeLevelSuffix), value);
    if (value > 0)
        methodConfig.Execute(*mOwner, value);
}

const UpgradeItemInfo* UpgradeItem::info() const {
    // The level doubles as the index of the next purchase: with three infos, level 2 gives
    // infos[2] and level 3 gives null.
    const auto level = static_cast<size_t>(currentLevel());
    return level < infos.size() ? &infos[level] : nullptr;
}
