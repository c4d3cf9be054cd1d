/*
 * Fetches and replaces the process's camera focus service through the same kind of slot.
 */
#include "frame/camera_focus_service.h"

#include "frame/detail/service_slot.h"

CameraFocusService& CameraFocusService::Current() {
    return frame::detail::CurrentService<CameraFocusService>();
}

void CameraFocusService::Install(CameraFocusService* service) {
    frame::detail::InstallService(service);
}
