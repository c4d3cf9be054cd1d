/*
 * Maintains a tree in which each parent owns its children, while a world's parentless objects sit
 * in that world's root list. Structural edits move the owning pointer from one list to another and
 * keep mParent in step with it. Objects in a world hand activation, creation and attachment over
 * to it; templates have no world and update their own state here. The cached mActiveInHierarchy
 * has to be refreshed from the changed object downwards after a change of flag or parent.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace platform {

GameObject::GameObject(World* world, std::string name)
    : mWorld(world), mName(std::move(name)), mTransform(*this) {}

GameObject::~GameObject() {
    // Children and components go before the transform they point at.
    mChildren.clear();
    mComponents.clear();
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(nullptr, std::move(name)));
}

const TypeInfo& GameObject::GetType() const {
    return TypeOf<GameObject>();
}

bool GameObject::IsDestroyPending() const {
    for (const GameObject* object = this; object; object = object->mParent) {
        if (object->mDestroyPending)
            return true;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active)
        return;
    mActiveSelf = active;
    if (mWorld) {
        mWorld->OnSetActive(*this);
    } else {
        RefreshActiveInHierarchy();
    }
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached value, so the parent must be up to date first; the recursion
    // therefore sets each object before its children. A child with mActiveSelf true under an
    // inactive parent gets false here, but keeps its own flag and comes back with the parent.
    mActiveInHierarchy = mActiveSelf && (!mParent || mParent->mActiveInHierarchy);
    for (const auto& child : mChildren)
        child->RefreshActiveInHierarchy();
}

size_t GameObject::SiblingIndex() const {
    if (!mParent) {
        if (!mWorld)
            return 0;
        const auto& roots = mWorld->Roots();
        for (size_t i = 0; i < roots.size(); ++i) {
            if (roots[i].get() == this)
                return i;
        }
        return 0;
    }
    for (size_t i = 0; i < mParent->mChildren.size(); ++i) {
        if (mParent->mChildren[i].get() == this)
            return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    if (!mParent)
        return;
    auto& siblings = mParent->mChildren;
    const size_t current = SiblingIndex();
    std::unique_ptr<GameObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    // The index counts the list with this object already taken out. In A, B, C, D, moving A to 2
    // gives B, C, A, D; moving it to 9 clamps to 3 and puts it last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

GameObject* GameObject::CreateChild(std::string name) {
    if (mWorld)
        return mWorld->CreateObject(std::move(name), this);
    auto child = std::unique_ptr<GameObject>(new GameObject(nullptr, std::move(name)));
    child->mParent = this;
    // A new object starts with both active flags true, which would be wrong under an inactive
    // parent.
    child->RefreshActiveInHierarchy();
    GameObject* created = child.get();
    mChildren.push_back(std::move(child));
    return created;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == mParent)
        return;
    // Never under itself or its own descendants, and never across a world or template boundary.
    for (const GameObject* ancestor = parent; ancestor; ancestor = ancestor->mParent) {
        if (ancestor == this)
            return;
    }
    if (parent && parent->mWorld != mWorld)
        return;
    // A template has no world whose root list could own it, so detaching it is refused; AdoptRoot
    // below relies on this.
    if (!mWorld && !parent)
        return;

    // World values depend on the chain of parents, so they are read before the links change.
    const glm::vec3 position = mTransform.Position();
    const glm::quat rotation = mTransform.Rotation();
    const glm::vec3 scale = mTransform.LossyScale();

    std::unique_ptr<GameObject> self;
    if (mParent) {
        auto& siblings = mParent->mChildren;
        auto found =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        // Takes ownership before the erase; erasing the slot while it still held the pointer would
        // destroy this object and its subtree.
        self = std::move(*found);
        siblings.erase(found);
    } else {
        self = mWorld->ReleaseRoot(*this);
    }
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(std::move(self));
    } else {
        mWorld->AdoptRoot(std::move(self));
    }
    if (mWorld)
        mWorld->NoteStructureChange();
    mTransform.MarkDirty();

    if (worldPositionStays) {
        mTransform.SetPosition(position);
        mTransform.SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->mTransform.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local = scale;
        for (int axis = 0; axis < 3; ++axis) {
            // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2
            // becomes a local 3. On an axis where the parent's scale is 0 no local value can
            // restore it, so the world value is kept as is.
            if (parentScale[axis] != 0.0f)
                local[axis] = scale[axis] / parentScale[axis];
        }
        mTransform.SetLocalScale(local);
    }

    if (mWorld) {
        // The object's own flag has not changed, but the new ancestors may make it active or
        // inactive.
        mWorld->OnSetActive(*this);
    } else {
        RefreshActiveInHierarchy();
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // For "a/b" the first pass takes "a" and leaves "b"; the second finds no slash, takes the
        // rest and empties the path. The first child with a matching name is followed without
        // backtracking, so a later sibling of the same name is not searched.
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->mChildren) {
            if (child->mName == name) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and yields null.
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // FillTypeInfo sets no factory for abstract classes or those without a default constructor.
    if (!type.create)
        return nullptr;
    std::unique_ptr<Component> component = type.create();
    Component* added = component.get();
    Attach(std::move(component), type);
    return added;
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& attached = *component;
    attached.mObject = this;
    attached.mType = &type;
    // Owner, type and list entry are all in place before OnAttached, so hooks run from there can
    // already use them. The reference stays valid because the list moves pointers, not components.
    mComponents.push_back(std::move(component));
    if (mWorld)
        mWorld->OnAttached(attached);
}

Component* GameObject::GetComponentOfExactType(const TypeInfo& type) const {
    for (const auto& component : mComponents) {
        if (&component->GetType() == &type)
            return component.get();
    }
    return nullptr;
}

}  // namespace platform
