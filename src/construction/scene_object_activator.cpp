/*
 * Sends preparing and building through one switch, so the caller's `state` alone decides what
 * shows.
 */
#include "construction/scene_object_activator.h"

#include "construction/detail/switch_objects.h"

void SceneObjectActivator::Activate(bool state, bool /*animate*/) {
    construction::detail::SetAllActive(objects, state);
}

void SceneObjectActivator::Prepare(bool state) {
    construction::detail::SetAllActive(objects, state);
}
