#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/block_cache.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class GameObject;
class World;

/// An object's components and children, and the world's roots: lists that come and go with the objects,
/// so their storage comes from the block cache.
using ComponentList = std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;
using GameObjectList = std::vector<std::unique_ptr<GameObject>, BlockAllocator<std::unique_ptr<GameObject>>>;

/// A scene object: name, tag, layer, active flag, transform, components in attach order and children in
/// order. Objects of a world are owned by their parent or by the world's scene; a template is a dormant
/// tree that belongs to whoever made it (the asset registry, a test) and never runs a hook.
class GameObject final : public Object {
public:
    /// A template root: not part of any world, invisible to lookups, copied by World::Instantiate.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);
    ~GameObject() override;

    const TypeInfo& GetType() const override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    bool ActiveSelf() const { return mActiveSelf; }
    /// Active and under active ancestors. Templates read their own flags as if they were a scene.
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    /// Activating runs creation hooks (first time), enabled hooks and queues first-enable; deactivating
    /// runs disabled hooks and ends the routines running on the subtree.
    void SetActive(bool active);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }
    World* GetWorld() const { return mWorld; }
    bool IsTemplate() const { return mWorld == nullptr; }
    /// Destroy was called on this object or an ancestor and the flush has not happened yet.
    bool IsDestroyPending() const;

    GameObject* Parent() const { return mParent; }
    size_t ChildCount() const { return mChildren.size(); }
    GameObject* GetChild(size_t index) const {
        return index < mChildren.size() ? mChildren[index].get() : nullptr;
    }
    const GameObjectList& Children() const { return mChildren; }
    size_t SiblingIndex() const;
    /// Moves among its siblings; an index past the end makes it the last.
    void SetSiblingIndex(size_t index);
    /// A new active child at local zero (in the same world, or in the same template).
    GameObject* CreateChild(std::string name);
    /// Re-parents within the same world or template; none moves it to the scene root.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    /// A descendant by name or "a/b/c" path, inactive ones included.
    GameObject* FindChild(std::string_view path) const;

    /// Adds a component of class T; its creation and enabled hooks run inside the call when the object
    /// is active in a world.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* added = component.get();
        Attach(std::move(component), TypeOf<T>());
        return added;
    }
    /// Adds a component of a class known at run time; null when the class has no factory.
    Component* AddComponent(const TypeInfo& type);

    const ComponentList& Components() const { return mComponents; }

    /// First component that is a T (subclasses and interfaces match), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : mComponents) {
            if (auto* match = ComponentCast<T>(component.get()))
                return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : mComponents) {
            if (auto* match = ComponentCast<T>(component.get()))
                found.push_back(match);
        }
        return found;
    }
    /// On this object or the nearest ancestor, whatever their active state.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->mParent) {
            if (T* match = object->GetComponent<T>())
                return match;
        }
        return nullptr;
    }
    /// First in pre-order, this object first; inactive subtrees skipped unless told.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* match = GetComponent<T>())
            return match;
        for (const auto& child : mChildren) {
            if (T* match = child->GetComponentInChildren<T>(includeInactive))
                return match;
        }
        return nullptr;
    }
    /// All in pre-order, this object first, components in attach order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(includeInactive, found);
        return found;
    }
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& found) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (const auto& component : mComponents) {
            if (auto* match = ComponentCast<T>(component.get()))
                found.push_back(match);
        }
        for (const auto& child : mChildren)
            child->CollectInChildren(includeInactive, found);
    }
    /// Components whose class is exactly `type` (no subclasses), for lookups by class name.
    Component* GetComponentOfExactType(const TypeInfo& type) const;

private:
    friend class World;

    GameObject(World* world, std::string name);
    void Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void RefreshActiveInHierarchy();

    World* mWorld;
    GameObject* mParent = nullptr;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyPending = false;
    bool mPersistent = false;
    Transform mTransform;
    ComponentList mComponents;
    GameObjectList mChildren;
};

template <class T>
T* Component::GetComponent() const {
    return mObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return mObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return mObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform
