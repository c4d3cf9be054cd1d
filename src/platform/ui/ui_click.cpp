/*
 * Turns an object path into a tap on the widget found there. The path leads to an active object,
 * then to its Clickable, and each failing step logs a line and returns false: an error when the
 * target is missing, information when it refuses.
 */
#include "platform/ui/ui_click.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

bool HasTapArea(const GameObject& object) {
    const glm::vec3 scale = object.GetTransform().LossyScale();
    return scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}


bool ClickPath(World& world, std::string_view path) {
    GameObject* object = world.FindActivePath(path);
    if (!object) {
        world.GetLog().Error(fmt::format("[UI] click '{}': no active object at that path", path));
        return false;
    }
    auto* clickable = object->GetComponent<Clickable>();
    if (!clickable) {
        world.GetLog().Error(fmt::format("[UI] click '{}': nothing clickable on '{}'", path, object->Name()));
        return false;
    }
    // The scale test comes first, so Click does not run on a widget with no area.
    if (!HasTapArea(*object) || !clickable->Click()) {
        world.GetLog().Info(fmt::format(
            "[UI] click '{}': refused (not interactable, not active or scaled to nothing)", path));
        return false;
    }
    return true;
}

}  // namespace platform
