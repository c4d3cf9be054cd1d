#pragma once

#include "configurable/configurable_extensions.h"

/// The spawn helpers for code without a calling component: copies go into the parent's world, else
/// `world`, and take the registered designer overrides as with ConfigurableExtensions.
class ConfiguredObjects {
public:
    /// A copy of `original` under `parent` (none: the scene root), keeping its local placement.
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(platform::World& world, const T* original,
                              platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn(nullptr, &world, original, parent);
    }
    /// A copy of `original` at a world position and rotation, optionally under `parent`.
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(platform::World& world, const T* original, glm::vec3 position,
                              glm::quat rotation, platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn(nullptr, &world, original, position, rotation, parent);
    }
    /// The same forms for a template held by handle (a dead handle counts as no template).
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(platform::World& world, const platform::Ref<T>& original,
                              platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn<T>(nullptr, &world, original.Get(), parent);
    }
    template <configurable::detail::Spawnable T>
    static T* TarnInstantiate(platform::World& world, const platform::Ref<T>& original, glm::vec3 position,
                              glm::quat rotation, platform::Transform* parent = nullptr) {
        return configurable::detail::Spawn<T>(nullptr, &world, original.Get(), position, rotation, parent);
    }
};
