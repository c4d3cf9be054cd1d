#include "frame/camera_focus_service.h"

#include "platform/scene/process.h"

namespace {

// Per process, so a restart starts again from the default.
struct CameraFocusSlot {
    CameraFocusService fallback;
    CameraFocusService* installed = nullptr;
};

}  // namespace

CameraFocusService& CameraFocusService::Current() {
    platform::Process* process = platform::Process::Current();
    if (!process) {
        thread_local CameraFocusService detached;
        return detached;
    }
    CameraFocusSlot& slot = process->Statics<CameraFocusSlot>();
    return slot.installed ? *slot.installed : slot.fallback;
}

void CameraFocusService::Install(CameraFocusService* service) {
    if (platform::Process* process = platform::Process::Current()) {
        process->Statics<CameraFocusSlot>().installed = service;
    }
}
