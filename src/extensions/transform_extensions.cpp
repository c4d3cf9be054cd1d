/*
 * Measures meshes in a transform's local space, clears a transform's children and scales it by a
 * curve. Measuring passes one box down the whole child tree, and each mesh found widens it.
 */
#include "extensions/transform_extensions.h"

#include "platform/media/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

void GrowByMeshes(const Transform& root, const GameObject& object, Bounds& box) {
    if (const auto* mesh = object.GetComponent<MeshFilter>()) {
        const Transform& t = object.GetTransform();
        box.Encapsulate(root.InverseTransformPoint(t.TransformPoint(mesh->localBounds.Min())));
        box.Encapsulate(root.InverseTransformPoint(t.TransformPoint(mesh->localBounds.Max())));
    }
    for (const auto& child : object.Children())
        GrowByMeshes(root, *child, box);
}

}  // namespace

Bounds TransformExtensions::GetLocalBoundsForObject(const Transform& t) {
    // When neither the object nor a descendant has a mesh, this starting box is returned
    // unchanged.
    Bounds box;
    GrowByMeshes(t, t.GetGameObject(), box);
    return box;
}

void TransformExtensions::DestroyAllChildren(Transform& transform) {
    GameObject& object = transform.GetGameObject();
    World* world = object.GetWorld();
    // Collected first, so the destroying loop does not walk the object's own child list.
    std::vector<GameObject*> children;
    for (const auto& child : object.Children())
        children.push_back(child.get());
    if (world) {
        for (GameObject* child : children)
            world->Destroy(child);
    }
    // Runs even when the object is in no world, where the children are detached but not destroyed.
    transform.DetachChildren();
}

void TransformExtensions::DestroyAllChildrenImmediate(Transform& transform) {
    DestroyAllChildren(transform);
}

void TransformExtensions::ScaleWithCurve(Transform& t, float f, const Curve& curve) {
    t.SetLocalScale(glm::vec3(curve.Evaluate(f)));
}
