#pragma once

#include <string>

#include "frame/storage_scope.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"

/// Base of every component that persists state under its own key: the enclosing building's key, "_" and
/// the object's name, or the bare name outside any building. The key is worked out on first use and then
/// kept, so a name given before that counts and a later rename does not move the state.
class StorableBehaviour : public platform::Component {
public:
    /// Loads its state when first enabled (and, for containers and product sites, saves on change).
    bool isPermanent = false;

    /// The nearest building (storage scope) on the object or its ancestors, cached once found; none outside
    /// buildings.
    virtual StorageScope* ParentBuilding();
    /// Replaces the cached building.
    virtual void SetParentBuilding(StorageScope* building);
    /// The cached key, or the key worked out now by the scheme (and cached). A reference to the kept key:
    /// savers ask for it every time they write.
    virtual const std::string& StorageKey();
    /// Fixes the key; set before first use, it wins over the scheme.
    virtual void SetStorageKey(std::string key);
    /// Gives the object `name` and takes the key the scheme makes from it, even when the key was read
    /// before (a payment point takes its site's name when it loads, and a look at its price may come
    /// first).
    void TakeName(std::string name);

    /// Loads when `isPermanent`; subclasses that override it call this too.
    void OnFirstEnable() override;
    /// Reads the component's state from the store; nothing in the base.
    virtual void Load() {}
    /// Writes the component's state to the store; nothing in the base.
    virtual void Save() {}

protected:
    platform::Ref<StorageScope> mParentBuilding;
    /// Empty until worked out or set.
    std::string mStorageKey;
};
