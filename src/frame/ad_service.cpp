/*
 * Fetches and replaces the process's ad service through the shared service slot.
 */
#include "frame/ad_service.h"

#include "frame/detail/service_slot.h"

AdService& AdService::Current() {
    return frame::detail::CurrentService<AdService>();
}

void AdService::Install(AdService* service) {
    frame::detail::InstallService(service);
}
