/*
 * Copies registered fields between two components of one class by way of their type information,
 * or onto a component just added for that purpose.
 */
#include "extensions/component_extensions.h"

#include "platform/scene/reflection/type_info.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

using namespace platform;

Component* ComponentExtensions::GetCopyOf(Component& comp, const Component& other) {
    const TypeInfo& type = comp.GetType();
    // Compared by address, so a base class and a class derived from it do not match.
    if (&type != &other.GetType())
        return nullptr;
    if (type.fromObject) {
        // Field addresses are worked out from the pointer fromObject returns, not from the
        // Component pointer.
        void* destination = type.fromObject(&comp);
        void* source = type.fromObject(const_cast<Component*>(&other));
        for (const FieldInfo& field : type.fields) {
            field.type->copy(field.address(destination, field), field.address(source, field));
        }
    }
    return &comp;
}

Component* ComponentExtensions::AddComponent(GameObject& go, const Component& toAdd) {
    Component* added = go.AddComponent(toAdd.GetType());
    return added ? GetCopyOf(*added, toAdd) : nullptr;
}
