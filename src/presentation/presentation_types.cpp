/*
 * Makes the presentation components known to the platform's reflection by tying field names to C++
 * members. It first calls the registration functions of the modules these components build on,
 * then describes each component in a chain of calls.
 */
#include "presentation/presentation_types.h"

#include "frame/frame_types.h"
#include "platform/cameras/cameras_types.h"
#include "platform/media/media_types.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"
#include "presentation/arrow.h"
#include "presentation/camera_focus_manager.h"
#include "presentation/camera_zone.h"
#include "presentation/indicators.h"
#include "presentation/oil_camera_zone.h"
#include "presentation/scene_transition.h"

using platform::Register;

void RegisterPresentationTypes() {
    // These come first because the fields below use their types, such as cameras, blends, images
    // and renderers.
    platform::RegisterCamerasTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterMediaTypes();
    platform::RegisterUiTypes();
    RegisterFrameTypes();

    // The queue of waiting areas is not listed, as it is filled only while running.
    Register<CameraFocusManager>("CameraFocusManager", "CameraFocusManager")
        .Field("rotateX", &CameraFocusManager::rotateX)
        .Field("rotateY", &CameraFocusManager::rotateY)
        .Field("distance", &CameraFocusManager::distance)
        .Field("waitDuration", &CameraFocusManager::waitDuration)
        .Field("blendDefinition", &CameraFocusManager::blendDefinition)
        .Field("vcamNew", &CameraFocusManager::vcamNew);
    // The four signals are left out; only settings and the camera handle are fields.
    Register<CameraZone>("CameraZone", "CameraZone")
        .Field("rotateX", &CameraZone::rotateX)
        .Field("rotateY", &CameraZone::rotateY)
        .Field("distance", &CameraZone::distance)
        .Field("waitDuration", &CameraZone::waitDuration)
        .Field("blendDefinition", &CameraZone::blendDefinition)
        .Field("vcamNew", &CameraZone::vcamNew);
    // The inherited camera settings come through the base, so only the two added fields are
    // listed. CameraZone itself is registered just above.
    Register<OilCameraZone>("OilCameraZone", "OilCameraZone")
        .Base<CameraZone>()
        .Field("zoneName", &OilCameraZone::zoneName)
        .Field("zoneMaxCount", &OilCameraZone::zoneMaxCount);
    Register<SceneTransition>("SceneTransition", "SceneTransition")
        .Field("image", &SceneTransition::image)
        .Field("tweenDuration", &SceneTransition::tweenDuration);
    // Follow reads targetSet and initialDistance as well as target, so all three are listed: a
    // target without targetSet would leave the arrow hidden.
    Register<Arrow>("Arrow", "Arrow")
        .Field("player", &Arrow::player)
        .Field("target", &Arrow::target)
        .Field("targetSet", &Arrow::targetSet)
        .Field("renderer", &Arrow::renderer)
        .Field("initialDistance", &Arrow::initialDistance);
    Register<ExclamationCanvas>("ExclamationCanvas", "ExclamationCanvas")
        .Field("pulseMagnitude", &ExclamationCanvas::pulseMagnitude)
        .Field("pulseTime", &ExclamationCanvas::pulseTime);
    // A value given here lasts only until the first enable, which overwrites it with the main
    // camera.
    Register<Billboard>("Billboard", "Billboard").Field("cam", &Billboard::cam);
    // The registered names differ from the C++ members here, so renaming a member must leave the
    // string as it is.
    Register<SimpleRotation>("SimpleRotation", "SimpleRotation")
        .PrivateField("_rotationSpeed", &SimpleRotation::mRotationSpeed)
        .PrivateField("_transform", &SimpleRotation::mTransform);
}
