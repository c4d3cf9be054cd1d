#include "frame/ad_service.h"

#include "platform/scene/process.h"

namespace {

// Per process, so a restart starts again from the default.
struct AdServiceSlot {
    AdService fallback;
    AdService* installed = nullptr;
};

}  // namespace

AdService& AdService::Current() {
    platform::Process* process = platform::Process::Current();
    if (!process) {
        thread_local AdService detached;
        return detached;
    }
    AdServiceSlot& slot = process->Statics<AdServiceSlot>();
    return slot.installed ? *slot.installed : slot.fallback;
}

void AdService::Install(AdService* service) {
    if (platform::Process* process = platform::Process::Current()) {
        process->Statics<AdServiceSlot>().installed = service;
    }
}
