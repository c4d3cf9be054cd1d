/*
 * Picks the world a spawned copy goes into, and reapplies the designer overrides after a component
 * is added or an object renamed. The templated spawn helpers ask SpawnWorld first and copy only
 * when it returns a world, so a null result stops the spawn. The add and rename calls change the
 * object first, then run FieldsConfig::Execute on it.
 */
#include "configurable/configurable_extensions.h"

#include <fmt/format.h>

#include "platform/core/log.h"

using namespace platform;

namespace configurable::detail {

namespace {

std::string CallerText(const Component* source) {
    return source ? fmt::format(" (called from '{}')", source->GetGameObject().Name()) : std::string();
}

}  // namespace

World* SpawnWorld(std::string_view helper, const GameObject* original, const Component* source,
                  World* fallback, const Transform* parent) {
    World* world = nullptr;
    // A parent decides alone: if it has no world, the caller's is not tried and the copy is
    // refused below.
    if (parent) {
        world = parent->GetGameObject().GetWorld();
    } else if (source && source->GetWorld()) {
        world = source->GetWorld();
    } else {
        world = fallback;
    }
    // A copy under a template has no world, but the caller's or the fallback's log still hears of it.
    World* reporter = world ? world : source && source->GetWorld() ? source->GetWorld() : fallback;
    Log* log = reporter ? &reporter->GetLog() : nullptr;

    if (!original) {
        if (log) {
            log->Error(fmt::format("[TARN] {}: there is no template to copy{}", helper, CallerText(source)));
        }
        return nullptr;
    }
    if (parent && !world) {
        // A copy is a live object; it cannot hang under a dormant template.
        if (log) {
            log->Error(fmt::format(
                "[TARN] {}: cannot place a copy of '{}' under '{}', which belongs to a template{}", helper,
                original->Name(), parent->GetGameObject().Name(), CallerText(source)));
        }
        return nullptr;
    }
    return world;
}

}  // namespace configurable::detail

Component* ConfigurableExtensions::TarnAddComponent(GameObject& object, const TypeInfo& type) {
    Component* added = object.AddComponent(type);
    if (added) {
        // The whole object is walked, so components already on it have their overridden fields set
        // again too.
        FieldsConfig::Execute(object);
    }
    return added;
}

void ConfigurableExtensions::SetName(Component& component, std::string name) {
    SetName(component.GetGameObject(), std::move(name));
}

void ConfigurableExtensions::SetName(GameObject& object, std::string name) {
    // Items can match by object name, so the new name must be in place before the overrides run.
    object.SetName(std::move(name));
    FieldsConfig::Execute(object);
}
