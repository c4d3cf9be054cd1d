#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

/// How a virtual camera places itself.
enum class CameraBody : int32_t {
    /// Stays where its own transform is.
    None,
    /// Sits `cameraDistance` behind the follow target along its own forward, keeping its own rotation.
    FramingFollower,
};

/// A world pose: position and rotation.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// One candidate view for the main camera. The brain on the main camera shows the live one: the highest
/// priority among enabled cameras on active objects; among equals, the one activated or re-prioritised
/// last. The look-at target is kept for game code; the pose never aims at it.
class VirtualCamera : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;
    static constexpr int kDefaultPriority = 10;

    /// What a framing follower keeps in view; none leaves the camera where it is.
    Ref<Transform> follow;
    /// Kept as authored; no part of the pose depends on it.
    Ref<Transform> lookAt;
    CameraBody body = CameraBody::None;
    /// World units between the follow target and a framing follower.
    float cameraDistance = 10.0f;

    int Priority() const { return mPriority; }
    /// Higher wins. A change counts as the latest activation, so this camera wins ties from now on.
    void SetPriority(int priority);
    /// Rises with each activation or priority change in the world; 0 before the first.
    uint64_t ActivationStamp() const { return mStamp; }

    /// The pose the camera frames from right now (computed from the follow target, not cached).
    CameraPose Pose() const;
    /// True when this camera is the world's live camera at this moment.
    bool IsLive() const;

    void OnCreate() override;
    void OnEnable() override;

private:
    friend class Cameras;
    friend void RegisterCamerasTypes();

    int mPriority = kDefaultPriority;
    // The priority the stamp was taken for, so writes that bypass SetPriority (designer overrides,
    // scene data) still count as a re-prioritisation.
    int mStampedPriority = kDefaultPriority;
    uint64_t mStamp = 0;
    mutable bool mReportedBadDistance = false;
};

}  // namespace platform
