/*
 * Finds the building a component belongs to and builds its storage key from it, keeping both for
 * later calls.
 */
#include "frame/storable_behaviour.h"

#include "platform/scene/game_object.h"

BuildingBase* StorableBehaviour::ParentBuilding() {
    if (BuildingBase* cached = mParentBuilding.Get())
        return cached;
    BuildingBase* found = GetComponentInParent<BuildingBase>();
    if (found)
        mParentBuilding = found;
    // A miss is not cached, so the next call searches again.
    return found;
}

void StorableBehaviour::SetParentBuilding(BuildingBase* building) {
    mParentBuilding = building;
}

std::string StorableBehaviour::StorageKey() {
    if (!mStorageKey.empty())
        return mStorageKey;
    const std::string& name = GetGameObject().Name();
    BuildingBase* building = ParentBuilding();
    // Building key "B1" and name "Tank" give "B1_Tank"; a bare name is kept too, even if a
    // building is set later.
    mStorageKey = building ? building->StorageKey() + "_" + name : name;
    return mStorageKey;
}

void StorableBehaviour::SetStorageKey(std::string key) {
    mStorageKey = std::move(key);
}

void StorableBehaviour::OnFirstEnable() {
    if (isPermanent)
        Load();
}
