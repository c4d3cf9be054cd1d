/*
 * Looks up and installs the ad service of a process through the shared service-slot helpers.
 */
#include "frame/ad_service.h"

#include "frame/detail/service_slot.h"

AdService& AdService::Of(platform::Process& process) {
    return frame::detail::ServiceOf<AdService>(process);
}

void AdService::Install(platform::Process& process, AdService* service) {
    frame::detail::InstallService(process, service);
}
