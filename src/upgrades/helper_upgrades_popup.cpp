/*
 * Fills an upgrade popup with rows for the workers a shop has. ShowClass asks HelperCount for the
 * number, switches the empty message, adds the rows and starts the slide. The count comes from the
 * manager found under the upgrader's shop.
 */
#include "upgrades/helper_upgrades_popup.h"

#include <algorithm>

#include "actors/actor_queue.h"
#include "employees/barrel_emplyee_manager.h"
#include "employees/pumper_manager.h"
#include "platform/scene/game_object.h"
#include "upgrades/upgrader.h"

using namespace platform;

int HelperUpgradesPopup::HelperCount(const Upgrader& shown) const {
    const Shop* shop = shown.ownerShop.Get();
    switch (managerType) {
        case ManagerType::BarrelEmployeeManager: {
            const auto* crew =
                shop ? shop->GetGameObject().GetComponentInChildren<BarrelEmplyeeManager>(true) : nullptr;
            return crew ? static_cast<int>(crew->actors.size()) : 0;
        }
        case ManagerType::PumperManager: {
            const auto* pumps =
                shop ? shop->GetGameObject().GetComponentInChildren<PumperManager>(true) : nullptr;
            return pumps ? pumps->WorkerCount() : 0;
        }
        case ManagerType::Player:
            return static_cast<int>(shown.upgrades.size());
    }
    // Reached when managerType holds a value outside the enum.
    return 0;
}

// A null upgrader counts as 0 workers: the message shows, no row is added and the popup still
// slides in.
void HelperUpgradesPopup::ShowClass(Upgrader* shown) {
    upgrader = shown;
    const int count = shown ? HelperCount(*shown) : 0;
    if (GameObject* empty = youHaveNoHelpers.Get())
        empty->SetActive(count == 0);
    // More workers than items would ask for rows past the list.
    const size_t rows = shown ? std::min(static_cast<size_t>(std::max(count, 0)), shown->upgrades.size()) : 0;
    // With 4 workers and 3 items, rows 0 to 2 are added.
    for (size_t i = 0; i < rows; ++i)
        AddRow(i);
    SlideIn();
}
