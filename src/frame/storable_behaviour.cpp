/*
 * Builds a storage key from the enclosing scope and the object's name on demand, then keeps it;
 * permanent components load on first enable.
 */
#include "frame/storable_behaviour.h"

#include <utility>

#include "frame/storage_keys.h"
#include "platform/scene/game_object.h"

StorageScope* StorableBehaviour::ParentBuilding() {
    if (StorageScope* cached = mParentBuilding.Get())
        return cached;
    // Only a hit is cached; a miss is searched again on the next call.
    StorageScope* found = GetComponentInParent<StorageScope>();
    if (found)
        mParentBuilding = found;
    return found;
}

void StorableBehaviour::SetParentBuilding(StorageScope* building) {
    mParentBuilding = building;
}

const std::string& StorableBehaviour::StorageKey() {
    // Empty means not worked out, so setting an empty key brings the scheme back.
    if (!mStorageKey.empty())
        return mStorageKey;
    mStorageKey = StorageKeys::Scoped(ParentBuilding(), GetGameObject().Name());
    return mStorageKey;
}

void StorableBehaviour::SetStorageKey(std::string key) {
    mStorageKey = std::move(key);
}

void StorableBehaviour::TakeName(std::string name) {
    GetGameObject().SetName(std::move(name));
    // Assigned directly, because StorageKey would return a key cached under the old name.
    mStorageKey = StorageKeys::Scoped(ParentBuilding(), GetGameObject().Name());
}

void StorableBehaviour::OnFirstEnable() {
    if (isPermanent)
        Load();
}
