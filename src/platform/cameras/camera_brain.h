#pragma once

#include <cstdint>

#include "platform/cameras/virtual_camera.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {

/// How the main camera moves to a newly live camera.
enum class CameraBlendStyle : int32_t {
    /// Jumps at once.
    Cut,
    /// Starts and ends gently (sine ease in and out).
    EaseInOut,
    /// Constant speed.
    Linear,
};

/// A blend between two cameras: its style and its length in scaled seconds.
struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float duration = 2.0f;
};

/// Sits on the main camera and drives its transform from the live virtual camera. A change of live
/// camera starts a blend of `defaultBlend` from wherever the main camera is (mid-blend included); the
/// very first live camera is a cut. Blends advance on scaled time, the frame of the change included, so a
/// blend of d seconds is complete by the time a d-second wait begun in that frame ends. With no live
/// camera the main camera stays where it is.
class CameraBrain : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// Used for every change of live camera; a bad style or duration is reported and cuts.
    CameraBlend defaultBlend;

    /// The live camera right now (no lag: priorities and activations changed this frame count). Null
    /// when no camera is live or the brain is not in a world.
    VirtualCamera* LiveCamera() const;
    /// The camera the main camera shows or is blending toward, as of the last camera phase.
    VirtualCamera* ShownCamera() const { return mShown.Get(); }
    bool IsBlending() const { return mBlending; }
    /// Share of the running blend's duration that has passed, in [0, 1]; 1 when no blend runs.
    float BlendProgress() const;

    /// Camera phase, by the Cameras module: follows the live camera and writes the main camera's pose.
    void Drive(double scaledSeconds);

    void OnCreate() override;

private:
    CameraBlend SanitisedBlend();

    Ref<VirtualCamera> mShown;
    bool mEverShown = false;
    bool mBlending = false;
    CameraBlend mBlend;
    CameraPose mFrom;
    double mElapsed = 0;
};

}  // namespace platform
