/*
 * Turns a path into a single tap by finding the object, taking its Clickable and asking it to
 * click, and stops with one log line at the first step that fails.
 */
#include "platform/ui/ui_click.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "platform/scene/world.h"

namespace platform {

bool ClickPath(World& world, std::string_view path) {
    GameObject* object = world.Find(path);
    if (!object) {
        world.GetLog().Error(fmt::format("[UI] click '{}': no active object at that path", path));
        return false;
    }
    auto* clickable = object->GetComponent<Clickable>();
    if (!clickable) {
        world.GetLog().Error(fmt::format("[UI] click '{}': nothing clickable on '{}'", path, object->Name()));
        return false;
    }
    // The widget decides for itself whether it accepts.
    if (!clickable->Click()) {
        world.GetLog().Info(fmt::format("[UI] click '{}': refused (not interactable or not active)", path));
        return false;
    }
    return true;
}

}  // namespace platform
