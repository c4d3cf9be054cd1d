/*
 * Maps Activate to built and Prepare to unbuilt; the second list is switched last, so it wins for
 * an object in both.
 */
#include "construction/scene_object_activation_controller.h"

#include "construction/detail/switch_objects.h"

void SceneObjectActivationController::Activate(bool /*state*/, bool /*animate*/) {
    Apply(true);
}

void SceneObjectActivationController::Prepare(bool /*state*/) {
    Apply(false);
}

void SceneObjectActivationController::Apply(bool built) {
    construction::detail::SetAllActive(activateObjects, built);
    construction::detail::SetAllActive(deactivateObjects, !built);
}
