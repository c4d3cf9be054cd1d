#include "building_tree/building.h"

#include <cmath>

#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/scene/tweens/tweens.h"

void Building::Animate() {
    SetActivities(false);
    const double seconds = std::isfinite(appearDuration) && appearDuration > 0.0f ? appearDuration : 0.0;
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
    const platform::Ref<Building> self = this;
    platform::DelayedCall(*world, seconds, [self, appearance] {
        Building* building = self.Get();
        if (building && building->mAppearance == appearance)
            building->SetActivities(true);
    });
}
