#pragma once

namespace platform {
class Component;
class GameObject;
}  // namespace platform

/// Component helpers of the engine layer.
class ComponentExtensions {
public:
    /// When both are of exactly the same class: copies the fields that class itself registers (authored
    /// values and handles; never what the component owns or caches) from `other` into `comp` and returns
    /// `comp`. Null when the classes differ.
    static platform::Component* GetCopyOf(platform::Component& comp, const platform::Component& other);
    /// Adds a component of `toAdd`'s class to `go` and copies `toAdd` into it; null when the class has no
    /// factory.
    static platform::Component* AddComponent(platform::GameObject& go, const platform::Component& toAdd);
};
