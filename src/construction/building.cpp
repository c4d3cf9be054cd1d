/*
 * Runs the scale-in as a tween whose callback restores the activities.
 */
#include "construction/building.h"

#include "platform/scene/transform.h"
#include "platform/tweens/tweens.h"

void Building::Animate() {
    SetActivities(false);
    platform::Transform& transform = GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    // The building may be gone when the tween ends; the Ref then yields null and nothing is
    // switched on.
    platform::Ref<Building> self = this;
    platform::TweenScale(transform, 1.0f, appearDuration).OnComplete([self] {
        if (Building* building = self.Get())
            building->SetActivities(true);
    });
}
