/*
 * Moves the main camera's transform to follow whichever virtual camera the Cameras module calls
 * live. Drive compares that camera with the one last shown, opens a blend or a cut on a change,
 * and then writes one pose. The blend state lasts between calls, so Drive should run once per
 * frame.
 */
#include "platform/cameras/camera_brain.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/cameras/cameras.h"
#include "platform/core/easing.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

VirtualCamera* CameraBrain::LiveCamera() const {
    World* world = GetWorld();
    return world ? world->GetModule<Cameras>().LiveCamera() : nullptr;
}

float CameraBrain::BlendProgress() const {
    if (!mBlending)
        return 1.0f;
    // The division is by a positive number, since mBlending is set only for durations above 0.
    return static_cast<float>(std::clamp(mElapsed / mBlend.duration, 0.0, 1.0));
}

void CameraBrain::OnCreate() {
    GetWorld()->GetModule<Cameras>().Add(*this);
}

CameraBlend CameraBrain::SanitisedBlend() {
    CameraBlend blend = defaultBlend;
    const bool knownStyle = blend.style == CameraBlendStyle::Cut ||
                            blend.style == CameraBlendStyle::EaseInOut ||
                            blend.style == CameraBlendStyle::Linear;
    // The fallback changes only the local copy, so a bad defaultBlend is reported again at each
    // camera change.
    if (!knownStyle || !std::isfinite(blend.duration) || blend.duration < 0.0f) {
        GetWorld()->GetLog().Error(fmt::format(
            "[CAMERAS] brain on '{}': default blend (style {}, duration {}) is not a known style with a "
            "duration of 0 or more seconds; cutting",
            GetGameObject().Name(), static_cast<int>(blend.style), blend.duration));
        blend.style = CameraBlendStyle::Cut;
        blend.duration = 0.0f;
    }
    return blend;
}

void CameraBrain::Drive(double scaledSeconds) {
    VirtualCamera* live = LiveCamera();
    // Blend state is left untouched here, so a paused blend resumes if the same camera becomes
    // live again.
    if (!live)
        return;

    Transform& own = GetTransform();
    if (live != mShown.Get()) {
        const bool first = !mEverShown;
        mShown = live;
        mEverShown = true;
        const CameraBlend blend = SanitisedBlend();
        mBlending = !first && blend.style != CameraBlendStyle::Cut && blend.duration > 0.0f;
        if (mBlending) {
            mBlend = blend;
            // Must be read before the pose is written below: the transform still holds the last
            // shown pose, so an interrupted blend continues without a jump.
            mFrom = {own.Position(), own.Rotation()};
            mElapsed = 0;
        }
    }

    CameraPose pose = live->Pose();
    if (mBlending) {
        mElapsed += scaledSeconds;
        // Same slack as seconds waits, so a blend and a wait of equal length end in the same frame.
        if (TimeReached(mElapsed, mBlend.duration)) {
            // The pose stays unmixed, so the blend lands exactly on the live camera.
            mBlending = false;
        } else {
            // With 0.5 of 2 seconds elapsed, share is 0.25.
            const float share = static_cast<float>(mElapsed / mBlend.duration);
            const float t =
                mBlend.style == CameraBlendStyle::Linear ? share : Evaluate(Ease::InOutSine, share);
            pose.position = glm::mix(mFrom.position, pose.position, t);
            pose.rotation = glm::slerp(mFrom.rotation, pose.rotation, t);
        }
    }
    own.SetPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace platform
