#include "presentation/presentation_types.h"

#include "frame/frame_types.h"
#include "platform/cameras/cameras_types.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/reflection/type_info.h"
#include "presentation/camera_focus_manager.h"
#include "presentation/camera_zone.h"
#include "presentation/oil_camera_zone.h"

using platform::Register;

void RegisterPresentationTypes() {
    platform::RegisterCamerasTypes();
    platform::RegisterPhysicsTypes();
    RegisterFrameTypes();

    Register<CameraFocusManager>("CameraFocusManager", "CameraFocusManager")
        .Field("rotateX", &CameraFocusManager::rotateX)
        .Field("rotateY", &CameraFocusManager::rotateY)
        .Field("distance", &CameraFocusManager::distance)
        .Field("waitDuration", &CameraFocusManager::waitDuration)
        .Field("blendDefinition", &CameraFocusManager::blendDefinition)
        .Field("vcamNew", &CameraFocusManager::vcamNew);
    Register<CameraZone>("CameraZone", "CameraZone")
        .Field("rotateX", &CameraZone::rotateX)
        .Field("rotateY", &CameraZone::rotateY)
        .Field("distance", &CameraZone::distance)
        .Field("waitDuration", &CameraZone::waitDuration)
        .Field("blendDefinition", &CameraZone::blendDefinition)
        .Field("vcamNew", &CameraZone::vcamNew);
    Register<OilCameraZone>("OilCameraZone", "OilCameraZone")
        .Base<CameraZone>()
        .Field("zoneName", &OilCameraZone::zoneName)
        .Field("zoneMaxCount", &OilCameraZone::zoneMaxCount);
}
