#pragma once

#include "platform/scene/process.h"

namespace frame::detail {

/// Where the running process keeps the one installed implementation of a narrow service, beside the
/// do-nothing default that answers until one is installed. Per process, so a restart starts again from
/// the default.
template <class Service>
struct ServiceSlot {
    Service fallback;
    Service* installed = nullptr;
};

/// The installed service of the running process, else its default (and a detached default without a
/// process).
template <class Service>
Service& CurrentService() {
    platform::Process* process = platform::Process::Current();
    if (!process) {
        thread_local Service detached;
        return detached;
    }
    ServiceSlot<Service>& slot = process->Statics<ServiceSlot<Service>>();
    return slot.installed ? *slot.installed : slot.fallback;
}

/// Makes `service` the running process's service (not owned); null goes back to the default. Without a
/// process it does nothing.
template <class Service>
void InstallService(Service* service) {
    if (platform::Process* process = platform::Process::Current())
        process->Statics<ServiceSlot<Service>>().installed = service;
}

}  // namespace frame::detail
