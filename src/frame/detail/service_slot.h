#pragma once

#include "platform/scene/process.h"

namespace frame::detail {

/// Where a process keeps the one installed implementation of a narrow service, beside the do-nothing
/// default that answers until one is installed. Per process, so a restart starts again from the default.
template <class Service>
struct ServiceSlot {
    Service fallback;
    Service* installed = nullptr;
};

/// The installed service of `process`, else its default.
template <class Service>
Service& ServiceOf(platform::Process& process) {
    ServiceSlot<Service>& slot = process.Statics<ServiceSlot<Service>>();
    return slot.installed ? *slot.installed : slot.fallback;
}

/// Makes `service` the service of `process` (not owned); null goes back to the default.
template <class Service>
void InstallService(platform::Process& process, Service* service) {
    process.Statics<ServiceSlot<Service>>().installed = service;
}

}  // namespace frame::detail
