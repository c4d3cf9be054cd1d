/*
 * Decides whether a tap may reach a button and, if so, delivers it to the listeners. Click checks
 * the world, the canvas groups and the active state, then calls the authored listeners by
 * operation name and lastly emits the run-time signal. A broken authored listener is logged and
 * does not stop the rest.
 */
#include "platform/ui/button.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"

namespace platform {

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
            // The other groups on this object are still checked, so a group that ignores its
            // parents can itself be overruled by a sibling component.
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
    // Counted before delivery, so a listener that reads ClickCount sees its own click included.
    ++mClickCount;
    // A listener may edit the authored list; work over the list as it was when the tap came.
    const std::vector<ButtonListener> authored = onClick;
    for (size_t i = 0; i < authored.size(); ++i)
        Invoke(authored[i], i);
    mListeners.Emit();
    return true;
}

void Button::Invoke(const ButtonListener& listener, size_t index) const {
    // Looked up at its turn, so a target lost to an earlier listener is noticed.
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
