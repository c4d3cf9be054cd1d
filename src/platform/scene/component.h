#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/resources/asset.h"
#include "platform/scene/routines/routine.h"

namespace platform {

class Collider;
class GameObject;
class Process;
class Transform;
class World;

/// Base of everything attached to a scene object. The engine calls the hooks below; a class only pays
/// for the per-frame hooks it overrides. Hooks are public so the engine can tell which ones a class has.
///
/// Lifecycle: OnCreate once, at attachment or at the object's first activation; OnEnable each time the
/// component becomes active and enabled; OnFirstEnable once, in the next start pass, and only while
/// active and enabled (never inside the call that created or enabled it); OnDisable before deactivation
/// and destruction; OnDestroy at the flush that destroys it (if it was ever created).
class Component : public Object {
public:
    /// Which toggle set a class belongs to; engine classes that are not game logic override it.
    static constexpr ComponentCategory kCategory = ComponentCategory::Scripted;

    Component() = default;
    ~Component() override = default;

    const TypeInfo& GetType() const override { return *mType; }
    GameObject& GetGameObject() const { return *mObject; }
    Transform& GetTransform() const;
    /// The world the object lives in; null for templates.
    World* GetWorld() const;
    /// The process the object's world runs in: its store, generators, services and statics. This is how
    /// gameplay reaches them, never through a process-wide pointer. A component without a world (a
    /// template's, or one built in code and not attached yet) has none: debug builds assert, release
    /// builds say so on stderr and return null, so the work the caller skips is never skipped silently.
    Process* GetProcess() const;
    /// The log of that process, one line at a time; lines are dropped (see GetProcess) without one.
    LogWriter GetLog() const;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// True once OnFirstEnable has run.
    bool Started() const { return mStarted; }
    /// Destroy was called on this component or its object (or an ancestor) and the flush is still to come.
    bool IsDestroyPending() const;

    /// Starts a routine on this component; its first step runs now. Refused (empty handle, error line)
    /// when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& routine) { routine.Stop(); }
    /// Stops the routines running on this component (not those of its object's other components).
    void StopAllRoutines();

    // Lookups on the owner, for brevity in game code.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstEnable() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collider&) {}
    virtual void OnAppFocus(bool) {}
    virtual void OnAppPause(bool) {}
    virtual void OnAppQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* mObject = nullptr;
    const TypeInfo* mType = nullptr;
    bool mEnabled = true;
    bool mCreated = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mDestroyPending = false;
};

namespace detail {

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
        mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
        mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAppFocus), void (Component::*)(bool)>)
        mask |= kHookAppFocus;
    if constexpr (!std::is_same_v<decltype(&T::OnAppPause), void (Component::*)(bool)>)
        mask |= kHookAppPause;
    if constexpr (!std::is_same_v<decltype(&T::OnAppQuit), void (Component::*)()>)
        mask |= kHookAppQuit;
    return mask;
}

template <class T>
void FillTypeInfo(TypeInfo& info) {
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* object) -> void* { return static_cast<T*>(object); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        info.category = T::kCategory;
        info.hooks = HookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.isAsset = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
        }
    } else if constexpr (std::is_class_v<T> && !std::is_polymorphic_v<T>) {
        info.isRecord = true;
    }
}

}  // namespace detail

/// The component as a T, or null: registered classes answer through the registry's type ids (a few pointer
/// hops), while interfaces and classes nobody registered keep dynamic_cast. Lookups run on every physics
/// step and in many per-frame hooks, where dynamic_cast's walk with its name compares showed up.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const TypeInfo& wanted = TypeOf<std::remove_const_t<T>>();
        const TypeInfo& actual = component->GetType();
        if (wanted.registered && actual.registered) {
            T* match = actual.IsA(wanted) ? static_cast<T*>(component) : nullptr;
            // A registered class that forgot to name its registered base would hide from its base's lookups.
            assert(match == dynamic_cast<T*>(component) && "a registered class does not name its base");
            return match;
        }
    }
    return dynamic_cast<T*>(component);
}

}  // namespace platform
