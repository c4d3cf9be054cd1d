#pragma once

#include <string>

namespace platform {
class GameObject;
}

/// One designer override, authored in a FieldsConfig's list: which component class (by simple name),
/// which scene object, which field, and a value of each kind, of which the field's own kind is used.
struct FieldItemConfig {
    /// Inactive items are skipped as if they were not in the list.
    bool active = true;
    /// Simple class name of the component, without its namespace ("PlayerOil").
    std::string type;
    /// Empty: any object; with a "/": a path looked up in the scene; otherwise the object's name.
    std::string sceneObjectName;
    /// Name of the public field to set.
    std::string field;
    std::string stringValue;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;

    /// Whether this item is meant for components on `go`. A path only matches objects the scene lookup
    /// finds, so objects that are inactive or outside a world never match one.
    bool checkSceneObject(const platform::GameObject& go) const;
};
