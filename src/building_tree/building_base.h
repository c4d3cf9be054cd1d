#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/storage_scope.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class Collider;
}

/// A building of the unlock tree: it holds construction sites, and each site it builds is a new building
/// named after the site, so storage keys chain the names of the sites that led to it. Every persisted
/// component inside keys its state under that chain.
class BuildingBase : public platform::Component, public StorageScope {
public:
    /// The building holding the site that created this one; none for the root.
    platform::Ref<BuildingBase> owner;
    /// Every active scripted component under the building at set-up (game logic, labels and images; not
    /// sites, renderers or colliders) with whether it was enabled then. A list of pairs keeps the set-up
    /// order and tolerates components destroyed since.
    std::vector<std::pair<platform::Ref<platform::Component>, bool>> cachedActivities;
    /// Every active collider under the building at set-up with whether it was enabled then.
    std::vector<std::pair<platform::Ref<platform::Collider>, bool>> cachedColliders;

    /// The object's name without an owner, else the owner's key, "_" and the object's name. Computed on
    /// every read, so renaming a building moves the keys under it.
    std::string StorageKey() const override;

    /// Sets the building up under `owner` with the name `name`: its sites are initialised (available at
    /// once unless `animate`), shown or hidden, its activities recorded, and it animates in when `animate`.
    /// Called by Floors for the root and by a site for the building it builds.
    virtual void Init(BuildingBase* owner, const std::string& name, bool animate);
    /// The appear effect; the base switches the recorded activities back on at once.
    virtual void Animate();
    /// Re-evaluates every site under the building, inactive ones included.
    virtual void RefreshConstructors();

protected:
    /// Makes every site under the building available, then enables each recorded component and collider
    /// that still exists when it was enabled at set-up and `state` is true, and disables it otherwise.
    void SetActivities(bool state);
    /// Switches the recorded activities off, scales the building from 0 to 1 over `seconds` (negative or
    /// not finite counts as 0) and switches them back on once that time has passed. The switch-on keeps
    /// its own timer: other tweens on the building's transform, or a kill of its tweens, never leave it
    /// switched off; only the building's destruction cancels it.
    void ScaleIn(float seconds);

private:
    /// Counts the scale-ins, so that only the latest one switches the building back on.
    uint32_t mAppearance = 0;
};
