#include "platform/scene/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {

// How far a rotation's squared length may stray from 1 before it is renormalised: a few roundings' worth,
// far below anything a pose could show.
constexpr float kUnitDrift = 1e-6f;

}  // namespace

const TypeInfo& Transform::GetType() const {
    return TypeOf<Transform>();
}

void Transform::MarkDirty() {
    // A dirty transform's subtree is dirty already, so the walk stops at the first dirty node.
    // A dirty node counted up when it became dirty, and nothing has read its pose since; so every pose
    // read before this call is older than the version its subtree now holds.
    if (mDirty)
        return;
    mDirty = true;
    ++mPoseVersion;
    for (const auto& child : mOwner.Children())
        child->GetTransform().MarkDirty();
}

void Transform::Refresh() const {
    if (!mDirty)
        return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    const glm::mat4 local = glm::scale(
        glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation), mLocalScale);
    if (const Transform* parent = Parent()) {
        // This call refreshes the parent, and through it the ancestors, so a clean node never sits
        // under a dirty one. MarkDirty's early stop depends on that.
        mWorldMatrix = parent->LocalToWorldMatrix() * local;
        // Normalizing keeps rounding errors from building up down a deep chain.
        mWorldRotation = glm::normalize(parent->Rotation() * mLocalRotation);
        // Multiplied per axis without regard to rotation, so it is only approximate when a rotated
        // child sits under an unevenly scaled parent.
        mLossyScale = parent->LossyScale() * mLocalScale;
    } else {
        mWorldMatrix = local;
        mWorldRotation = mLocalRotation;
        mLossyScale = mLocalScale;
    }
    mDirty = false;
}

// Game code sets poses every frame whether or not they changed (a facing, a follow point); an unchanged
// value keeps the cached world pose of the whole subtree, and every cache made from it.
void Transform::SetLocalPosition(glm::vec3 position) {
    if (position == mLocalPosition)
        return;
    mLocalPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // A turn composed of unit quaternions is unit to within rounding: it is renormalised only once it has
    // drifted, which spares the square root and the division most turns would pay for nothing.
    const float lengthSquared = glm::dot(rotation, rotation);
    const glm::quat normalized =
        std::abs(lengthSquared - 1.0f) <= kUnitDrift ? rotation : glm::normalize(rotation);
    if (normalized == mLocalRotation)
        return;
    mLocalRotation = normalized;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(mLocalRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

void Transform::SetLocalScale(glm::vec3 scale) {
    if (scale == mLocalScale)
        return;
    mLocalScale = scale;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    // The fourth column of the matrix holds the translation.
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f)) : position);
}

glm::quat Transform::Rotation() const {
    Refresh();
    return mWorldRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    const Transform* parent = Parent();
    // Solves parent * local = world for the local rotation.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    Refresh();
    return mLossyScale;
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    // The order of the two calls is free: each reads only the parent's pose and writes a different
    // local value.
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(glm::vec3 direction) {
    SetRotation(LookRotation(direction));
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const {
    // Rotation only, so the length is kept whatever the scale.
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

glm::vec3 Transform::TransformVector(glm::vec3 localVector) const {
    // The 0 in w drops the translation but keeps the scale: under a scale of 2, (1, 0, 0) becomes
    // (2, 0, 0).
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localVector, 0.0f));
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    // A Self offset follows the object's own axes but is not scaled: after a 90 degree turn about
    // y, (0, 0, 1) moves it by (1, 0, 0) in the world.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    if (relativeTo == Space::Self && eulerDegrees.x == 0.0f && eulerDegrees.z == 0.0f) {
        // A turn about the object's own up alone (a wheel, a spinner, a heading), as most are: the product
        // with a turn about y written out without its zero terms, which changes no bit of it but the sign of
        // a zero, and with no quaternion handed between functions.
        const float half = glm::radians(eulerDegrees.y) * 0.5f;
        const float c = std::cos(half);
        const float s = std::sin(half);
        const glm::quat& q = mLocalRotation;
        SetLocalRotation(
            glm::quat(q.w * c - q.y * s, q.x * c - q.z * s, q.w * s + q.y * c, q.z * c + q.x * s));
        return;
    }
    Rotate(EulerToQuat(eulerDegrees), relativeTo);
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    if (glm::length(axis) <= 0.0f)
        return;
    Rotate(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)), relativeTo);
}

void Transform::Rotate(glm::quat turn, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(mLocalRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(glm::vec3 worldPoint, bool horizontalOnly) {
    glm::vec3 direction = worldPoint - Position();
    if (horizontalOnly)
        direction.y = 0.0f;
    // Too close to give a direction, so the rotation stays as it is. With horizontalOnly this
    // includes a target straight above or below.
    if (glm::length(direction) <= 1e-6f)
        return;
    SetRotation(LookRotation(direction));
}

// The reference points at the cache, whose contents change with a later refresh; copy the matrix
// to keep a pose.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    Refresh();
    return mWorldMatrix;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Inverted anew on each call, so take it once when converting many points.
    return glm::inverse(LocalToWorldMatrix());
}

Transform* Transform::Parent() const {
    GameObject* parent = mOwner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    mOwner.SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const {
    return mOwner.ChildCount();
}

Transform* Transform::GetChild(size_t index) const {
    GameObject* child = mOwner.GetChild(index);
    return child ? &child->GetTransform() : nullptr;
}

size_t Transform::GetSiblingIndex() const {
    return mOwner.SiblingIndex();
}

void Transform::SetSiblingIndex(size_t index) {
    mOwner.SetSiblingIndex(index);
}

void Transform::SetAsLastSibling() {
    // The largest size_t, which SetSiblingIndex clamps to the end of the list.
    mOwner.SetSiblingIndex(static_cast<size_t>(-1));
}

void Transform::SetAsFirstSibling() {
    mOwner.SetSiblingIndex(0);
}

void Transform::DetachChildren() {
    while (mOwner.ChildCount() > 0)
        mOwner.GetChild(0)->SetParent(nullptr, true);
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = mOwner.FindChild(path);
    return found ? &found->GetTransform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* parent = t->Parent())
        t = parent;
    return *t;
}

}  // namespace platform
