/*
 * Works out a camera's pose on demand and keeps the priority and stamp that rank it against
 * others. Creation adds the camera to the world's Cameras module; each enable, and each real
 * priority change in a world, then takes a fresh stamp there. Pose reads the transforms at call
 * time, so a moved target shows at the next call.
 */
#include "platform/cameras/virtual_camera.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/cameras/cameras.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

void VirtualCamera::SetPriority(int priority) {
    // Setting the same value again must not take a new stamp, or repeated calls would keep winning
    // ties.
    if (priority == mPriority)
        return;
    mPriority = priority;
    mStampedPriority = priority;
    if (World* world = GetWorld())
        mStamp = world->GetModule<Cameras>().NextStamp();
}

CameraPose VirtualCamera::Pose() const {
    const Transform& own = GetTransform();
    CameraPose pose{own.Position(), own.Rotation()};
    if (body != CameraBody::FramingFollower)
        return pose;
    const Transform* target = follow.Get();
    if (!target)
        return pose;
    float distance = cameraDistance;
    if (!std::isfinite(distance)) {
        if (!mReportedBadDistance) {
            mReportedBadDistance = true;
            if (World* world = GetWorld()) {
                world->GetLog().Error(fmt::format(
                    "[CAMERAS] camera '{}': cameraDistance {} is not a number; framing at distance 0",
                    GetGameObject().Name(), distance));
            }
        }
        distance = 0.0f;
    }
    // With own forward (0, 0, 1), distance 10 and a target at the origin, the camera sits at (0,
    // 0, -10).
    pose.position = target->Position() - own.Forward() * distance;
    return pose;
}

bool VirtualCamera::IsLive() const {
    World* world = GetWorld();
    return world && world->GetModule<Cameras>().LiveCamera() == this;
}

void VirtualCamera::OnCreate() {
    GetWorld()->GetModule<Cameras>().Add(*this);
}

void VirtualCamera::OnEnable() {
    mStampedPriority = mPriority;
    mStamp = GetWorld()->GetModule<Cameras>().NextStamp();
}

}  // namespace platform
