#include "frame/building_base.h"

#include <vector>

#include <fmt/format.h>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

std::string BuildingBase::StorageKey() const {
    // Gather the chain up to the root first; a loop of owners (a scene mistake) is cut where it closes
    // instead of recursing for ever.
    std::vector<const BuildingBase*> chain;
    for (const BuildingBase* building = this; building; building = building->owner.Get()) {
        bool seen = false;
        for (const BuildingBase* earlier : chain)
            seen = seen || earlier == building;
        if (seen) {
            if (platform::Process* process = platform::Process::Current()) {
                process->GetLog().Error(fmt::format(
                    "[TARN] the owners of building '{}' form a loop; its storage key stops at '{}'",
                    GetGameObject().Name(), chain.back()->GetGameObject().Name()));
            }
            break;
        }
        chain.push_back(building);
    }
    std::string key = chain.back()->GetGameObject().Name();
    for (size_t i = chain.size() - 1; i-- > 0;) {
        key += '_';
        key += chain[i]->GetGameObject().Name();
    }
    return key;
}
