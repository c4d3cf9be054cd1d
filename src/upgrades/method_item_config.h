#pragma once

#include <string>

namespace platform {
class Component;
class GameObject;
}  // namespace platform

/// Which level operation an upgrade item calls, by class and operation name, on which objects.
struct MethodItemConfig {
    /// Empty: every object; with "/", the one object at that path; otherwise objects of that name.
    std::string sceneObjectName;
    /// The simple name of a class that carries the configurable mark itself.
    std::string type;
    /// An operation of that class (or inherited) taking one integer.
    std::string method;

    /// Calls `method` with `level` on every component of the world `context` lives in, inactive ones
    /// included, whose own class is marked, is named `type` and whose object passes checkSceneObject.
    void Execute(const platform::Component& context, int level) const;
    /// Whether `object` is one the config designates.
    bool checkSceneObject(const platform::GameObject& object) const;
};
