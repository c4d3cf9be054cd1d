#include "building_tree/building_base.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "building_tree/constructor_base.h"
#include "configurable/configurable_extensions.h"
#include "frame/storage_keys.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"

std::string BuildingBase::StorageKey() const {
    // Gather the chain up to the root first; a loop of owners (a scene mistake) is cut where it closes
    // instead of recursing for ever.
    std::vector<const BuildingBase*> chain;
    for (const BuildingBase* building = this; building; building = building->owner.Get()) {
        bool seen = false;
        for (const BuildingBase* earlier : chain)
            seen = seen || earlier == building;
        if (seen) {
            GetLog().Error(
                fmt::format("[TARN] the owners of building '{}' form a loop; its storage key stops at '{}'",
                            GetGameObject().Name(), chain.back()->GetGameObject().Name()));
            break;
        }
        chain.push_back(building);
    }
    std::string key = chain.back()->GetGameObject().Name();
    for (size_t i = chain.size() - 1; i-- > 0;)
        key = StorageKeys::Child(key, chain[i]->GetGameObject().Name());
    return key;
}

void BuildingBase::Init(BuildingBase* newOwner, const std::string& name, bool animate) {
    ConfigurableExtensions::SetName(*this, name);
    owner = newOwner;

    // Sites first: a site under a building that animates in waits for the animation to end before its
    // payment point may take anything.
    for (ConstructorBase* site : GetGameObject().GetComponentsInChildren<ConstructorBase>(true)) {
        site->Init(this);
        site->available = !animate;
    }
    RefreshConstructors();

    // What the appear animation switches off and back on: only what is active now, so a hidden site's
    // payment point and anything authored off stay as they are.
    cachedActivities.clear();
    cachedColliders.clear();
    for (platform::Component* component : GetGameObject().GetComponentsInChildren<platform::Component>()) {
        if (component == this || dynamic_cast<ConstructorBase*>(component))
            continue;
        switch (component->GetType().category) {
            case platform::ComponentCategory::Scripted:
                cachedActivities.emplace_back(component, component->Enabled());
                break;
            case platform::ComponentCategory::Collider:
                cachedColliders.emplace_back(static_cast<platform::Collider*>(component),
                                             component->Enabled());
                break;
            case platform::ComponentCategory::Other:
                break;
        }
    }

    if (animate)
        Animate();
}

void BuildingBase::Animate() {
    SetActivities(true);
}

void BuildingBase::RefreshConstructors() {
    // Collected first: showing a site can create objects under the building while we walk.
    std::vector<platform::Ref<ConstructorBase>> sites;
    for (ConstructorBase* site : GetGameObject().GetComponentsInChildren<ConstructorBase>(true))
        sites.emplace_back(site);
    for (const platform::Ref<ConstructorBase>& site : sites) {
        if (ConstructorBase* live = site.Get())
            live->Refresh();
    }
}

void BuildingBase::SetActivities(bool state) {
    for (ConstructorBase* site : GetGameObject().GetComponentsInChildren<ConstructorBase>(true))
        site->available = true;
    for (const auto& [component, wasEnabled] : cachedActivities) {
        if (platform::Component* live = component.Get())
            live->SetEnabled(wasEnabled && state);
    }
    for (const auto& [collider, wasEnabled] : cachedColliders) {
        if (platform::Collider* live = collider.Get())
            live->SetEnabled(wasEnabled && state);
    }
}

void BuildingBase::ScaleIn(float duration) {
    SetActivities(false);
    const double seconds = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
    platform::World* world = GetWorld();
    if (!world) {
        SetActivities(true);
        return;
    }
    platform::Transform& transform = GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    platform::TweenScale(transform, 1.0f, seconds);

    // Not the scale tween's completion: anything may kill or replace tweens on a transform, and a building
    // left switched off could never be used again.
    const uint32_t appearance = ++mAppearance;
    const platform::Ref<BuildingBase> self = this;
    platform::DelayedCall(*world, seconds, [self, appearance] {
        BuildingBase* building = self.Get();
        if (building && building->mAppearance == appearance)
            building->SetActivities(true);
    });
}
