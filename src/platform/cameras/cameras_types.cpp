/*
 * Binds the authored fields of the camera components and the blend struct to the names reflection
 * knows them by; runtime state such as stamps and blend progress is left out.
 */
#include "platform/cameras/cameras_types.h"

#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/scene/reflection/type_info.h"

namespace platform {

void RegisterCamerasTypes() {
    // Priority binds straight to the private member, which VirtualCamera's friend declaration
    // allows, and so goes around SetPriority.
    Register<VirtualCamera>("VirtualCamera", "Platform.VirtualCamera")
        .Field("priority", &VirtualCamera::mPriority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("body", &VirtualCamera::body)
        .Field("cameraDistance", &VirtualCamera::cameraDistance);
    Register<CameraBlend>("CameraBlend", "Platform.CameraBlend")
        .Field("style", &CameraBlend::style)
        .Field("duration", &CameraBlend::duration);
    Register<CameraBrain>("CameraBrain", "Platform.CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend);
}

}  // namespace platform
