#pragma once

#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/handle.h"

namespace platform {

class GameObject;

/// Whether a translation or rotation is given in the object's own axes or the world's.
enum class Space { Self, World };

/// Pose of a scene object and its place in the hierarchy. y is up, +z forward, +x right; Euler angles
/// are degrees, composed roll (z), then pitch (x), then yaw (y), and read back in [0, 360).
/// The hierarchy is owned by the objects; a transform only presents it.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : mOwner(owner) {}

    const TypeInfo& GetType() const override;
    GameObject& GetGameObject() const { return mOwner; }

    glm::vec3 LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(glm::vec3 scale);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// World scale; exact unless a rotated parent is scaled unevenly.
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns the object so that its forward is `direction` (world space).
    void SetForward(glm::vec3 direction);

    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    /// Rotation only: no scale, no translation.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    /// Rotation and scale, no translation.
    glm::vec3 TransformVector(glm::vec3 localVector) const;

    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    /// Turns by a rotation the caller already holds as a quaternion, with no Euler angles in between.
    void Rotate(glm::quat turn, Space relativeTo = Space::Self);
    /// Turns forward toward the point; `horizontalOnly` keeps the object upright (yaw only).
    void LookAt(glm::vec3 worldPoint, bool horizontalOnly = false);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    // The hierarchy, presented through the transforms as game code expects it.
    Transform* Parent() const;
    /// Moves the object under `parent` (none: the scene root), keeping its world pose unless told not to.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Unparents every child at once, keeping their world poses.
    void DetachChildren();
    /// A descendant by name or by "a/b/c" path; inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    /// Marks this transform and everything below it as moved.
    void MarkDirty();
    /// Counts up whenever the world pose may have changed since it was last read (this transform or an
    /// ancestor moved, turned, scaled or changed parents): what a cache of anything derived from the pose
    /// compares against.
    uint64_t PoseVersion() const { return mPoseVersion; }

private:
    void Refresh() const;

    GameObject& mOwner;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    mutable glm::mat4 mWorldMatrix{1.0f};
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 mLossyScale{1.0f};
    mutable bool mDirty = true;
    uint64_t mPoseVersion = 0;
};

}  // namespace platform
