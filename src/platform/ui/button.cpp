#include "platform/ui/button.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"

namespace platform {

namespace {

// The operation may be declared on a base class; its call expects a pointer to that class.
bool CallOperation(Object& target, const std::string& name, bool takesInt, int argument) {
    const TypeInfo* type = &target.GetType();
    if (!type->fromObject)
        return false;
    void* self = type->fromObject(&target);
    while (type) {
        for (const OperationInfo& operation : type->operations) {
            if (operation.name == name && operation.takesInt == takesInt) {
                operation.call(self, argument);
                return true;
            }
        }
        if (!type->base || !type->toBase)
            break;
        self = type->toBase(self);
        type = type->base;
    }
    return false;
}

}  // namespace

bool Button::IsInteractable() const {
    if (!interactable)
        return false;
    for (const GameObject* object = &GetGameObject(); object; object = object->Parent()) {
        bool stop = false;
        for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            if (!group->Enabled())
                continue;
            if (!group->interactable)
                return false;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return true;
}

bool Button::Click() {
    // Templates read their flags as if they were a scene, but nobody can tap them.
    if (!GetWorld() || !IsInteractable() || !IsActiveAndEnabled())
        return false;
    ++mClickCount;
    // A listener may edit the authored list; work over the list as it was when the tap came.
    const std::vector<ButtonListener> authored = onClick;
    for (size_t i = 0; i < authored.size(); ++i)
        Invoke(authored[i], i);
    mListeners.Emit();
    return true;
}

void Button::Invoke(const ButtonListener& listener, size_t index) const {
    Component* target = listener.target.Get();
    const auto report = [&](const std::string& problem) {
        if (World* world = GetWorld()) {
            world->GetLog().Error(
                fmt::format("[UI] button '{}' listener {}: {}", GetGameObject().Name(), index, problem));
        }
    };
    if (!target) {
        report(fmt::format("its target is gone (operation '{}')", listener.operation));
        return;
    }
    if (!CallOperation(*target, listener.operation, listener.passArgument, listener.argument)) {
        report(fmt::format("'{}' has no operation '{}' taking {}", target->GetType().name, listener.operation,
                           listener.passArgument ? "an integer" : "no argument"));
    }
}

}  // namespace platform
