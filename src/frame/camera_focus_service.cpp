/*
 * Both functions use one slot per process and service type, so installing here leaves other
 * services untouched.
 */
#include "frame/camera_focus_service.h"

#include "frame/detail/service_slot.h"

CameraFocusService& CameraFocusService::Of(platform::Process& process) {
    return frame::detail::ServiceOf<CameraFocusService>(process);
}

void CameraFocusService::Install(platform::Process& process, CameraFocusService* service) {
    frame::detail::InstallService(process, service);
}
