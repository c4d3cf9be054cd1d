/*
 * Reports a construction bought during play: Activate derives the building text from the site's
 * storage key, raises the stored total, sends the event and asks for an interstitial. Calls
 * without `animate` leave before anything is counted.
 */
#include "construction/event_activator.h"

#include <string>

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "construction/constructor.h"
#include "frame/ad_service.h"
#include "frame/analytics.h"
#include "frame/game_manager.h"
#include "frame/storage_keys.h"
#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

void EventActivator::Activate(bool /*state*/, bool animate) {
    if (!animate)
        return;
    platform::Process* process = GetProcess();
    if (!process)
        return;
    const Constructor* site = GetComponent<Constructor>();
    if (!site) {
        process->GetLog().Error(
            fmt::format("[TARN][ANALYTICS] Event activator on '{}' has no construction site on its object; "
                        "nothing reported",
                        GetGameObject().Name()));
        // Leaving before the counter is touched keeps an activator without a site out of the
        // total.
        return;
    }

    // The building text is the site's own storage-key chain: the holding building's key and the site's name
    // (the bare name for a site outside any building).
    const BuildingBase* owner = site->ownerBuilding.Get();
    const std::string building = StorageKeys::Scoped(owner, GetGameObject().Name());
    process->GetLog().Info(
        fmt::format("[TARN][ANALYTICS] Construction built: {} Animate: {}", building, animate));

    // Saturating addition holds the total at the int32_t maximum, where a plain signed addition
    // would overflow. The event carries the raised value, so a stored 4 is sent as 5.
    const int32_t count = platform::SaturatingAdd(GameManager::TotalConstructionsBought(*process), 1);
    GameManager::SetTotalConstructionsBought(*process, count);
    Analytics::LogEvent(*process, "Construction", {{"building", building}, {"total_constructions", count}});
    AdService::Of(*process).showInterstitial(InterstitialPlacement::Construction);
}

void EventActivator::Prepare(bool /*state*/) {}
