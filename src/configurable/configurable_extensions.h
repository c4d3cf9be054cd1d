#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "configurable/fields_config.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace configurable::detail {

/// What the spawn helpers can copy: a scene object, its transform, or one of its components (the copy is
/// then the matching component of the copied object).
template <class T>
concept Spawnable = std::same_as<std::remove_cv_t<T>, platform::GameObject> ||
    std::same_as<std::remove_cv_t<T>, platform::Transform> || std::derived_from<T, platform::Component>;

/// The scene object a spawned (or spawnable) object, transform or component stands for.
template <Spawnable T>
platform::GameObject& ObjectOf(T& instance) {
    if constexpr (std::same_as<std::remove_cv_t<T>, platform::GameObject>) {
        return const_cast<platform::GameObject&>(instance);
    } else {
        return instance.GetGameObject();
    }
}

/// The world a copy goes into: the parent's, else the caller's, else `fallback`. Null, with an error line
/// naming the helper and the caller, when there is nothing to copy or nowhere to put it.
platform::World* SpawnWorld(std::string_view helper, const platform::GameObject* original,
                            const platform::Component* source, platform::World* fallback,
                            const platform::Transform* parent);

template <Spawnable T>
T* CopyOf(platform::World& world, const T& original, platform::Transform* parent) {
    if constexpr (std::same_as<T, platform::GameObject>) {
        return world.Instantiate(original, parent);
    } else if constexpr (std::same_as<T, platform::Transform>) {
        platform::GameObject* copy = world.Instantiate(original.GetGameObject(), parent);
        return copy ? &copy->GetTransform() : nullptr;
    } else {
        return world.Instantiate(original, parent);
    }
}

template <Spawnable T>
T* CopyOf(platform::World& world, const T& original, glm::vec3 position, glm::quat rotation,
          platform::Transform* parent) {
    if constexpr (std::same_as<T, platform::GameObject>) {
        return world.Instantiate(original, position, rotation, parent);
    } else if constexpr (std::same_as<T, platform::Transform>) {
        platform::GameObject* copy = world.Instantiate(original.GetGameObject(), position, rotation, parent);
        return copy ? &copy->GetTransform() : nullptr;
    } else {
        return world.Instantiate(original, position, rotation, parent);
    }
}

/// The last step of every spawn: the overrides go onto the whole new object once it is built, placed
/// and created, so creation hooks saw the template's values and first-enable hooks see the overridden ones.
template <Spawnable T>
T* Spawned(T* instance) {
    if (instance) {
        FieldsConfig::Execute(ObjectOf(*instance));
    }
    return instance;
}

template <Spawnable T>
T* Spawn(const platform::Component* source, platform::World* fallback, const T* original,
         platform::Transform* parent) {
    platform::World* world =
        SpawnWorld("TarnInstantiate", original ? &ObjectOf(*original) : nullptr, source, fallback, parent);
    return world ? Spawned(CopyOf(*world, *original, parent)) : nullptr;
}

template <Spawnable T>
T* Spawn(const platform::Component* source, platform::World* fallback, const T* original, glm::vec3 position,
         glm::quat rotation, platform::Transform* parent) {
    platform::World* world =
        SpawnWorld("TarnInstantiate", original ? &ObjectOf(*original) : nullptr, source, fallback, parent);
    return world ? Spawned(CopyOf(*world, *original, position, rotation, parent)) : nullptr;
}

}  // namespace configurable::detail

/// The spawn helpers game components call: the engine's instantiate, add-component and rename, each
/// followed by the registered designer overrides on the object concerned. Without a FieldsConfig each
/// behaves as its plain engine counterpart. `source` is the calling component; a copy goes into its
/// world unless a parent says otherwise. Templates are observers for the call; null ones are logged.
class ConfigurableExtensions {
public:
    /// A copy of `original` under `parent` (none: the scene root), keeping its local placement. Returns the
    /// copy typed as the original: the copied object, its transform or its matching component.
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(const platform::Component& source, const T* original,
                              platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn(&source, nullptr, original, parent);
    }
    /// A copy of `original` at a world position and rotation, optionally under `parent`.
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(const platform::Component& source, const T* original, glm::vec3 position,
                              glm::quat rotation, platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn(&source, nullptr, original, position, rotation, parent);
    }
    /// The same forms for a template held by handle (a dead handle counts as no template).
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(const platform::Component& source, const platform::Ref<T>& original,
                              platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn<T>(&source, nullptr, original.Get(), parent);
    }
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(const platform::Component& source, const platform::Ref<T>& original,
                              glm::vec3 position, glm::quat rotation, platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn<T>(&source, nullptr, original.Get(), position, rotation, parent);
    }

    /// Adds a T to `object` (its creation and enabled hooks run inside), then applies the overrides to
    /// `object` and everything below it. Returns the new component.
    template <class T, class... Args>
    requires std::derived_from<T, platform::Component>
    static T* TarnAddComponent(platform::GameObject& object, Args&&... args) {
        T* added = object.AddComponent<T>(std::forward<Args>(args)...);
        FieldsConfig::Execute(object);
        return added;
    }
    /// Adds a component of a class known at run time; null (and no overrides) when it has no factory.
    static platform::Component* TarnAddComponent(platform::GameObject& object,
                                                 const platform::TypeInfo& type);

    /// Renames the component's object, then applies the overrides to it and everything below it.
    static void SetName(platform::Component& component, std::string name);
    /// Renames `object`, then applies the overrides to it and everything below it.
    static void SetName(platform::GameObject& object, std::string name);
};
