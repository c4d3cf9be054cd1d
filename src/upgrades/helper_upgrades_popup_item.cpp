/*
 * Draws a worker's row and sells its next level for a rewarded video. Refresh sets the stars and,
 * if the green button is usable, hands it to a routine that locks it until the ad service has a
 * video. A click captures the sale's data by value and handle, and the callback completes it
 * later.
 */
#include "upgrades/helper_upgrades_popup_item.h"

#include "frame/ad_service.h"
#include "frame/current_game.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrades_popup.h"

using namespace platform;

void HelperUpgradesPopupItem::Refresh() {
    UpgradesPopupItem::Refresh();
    const UpgradeItem* item = upgradeItem();
    const int32_t level = item ? item->currentLevel() : 0;
    // Level 2 lights stars 0 and 1; without an item the level is 0 and the stars go dark.
    for (size_t i = 0; i < stars.size(); ++i) {
        if (Image* star = stars[i].Get())
            star->GetGameObject().SetActive(static_cast<int32_t>(i) < level);
    }
    const Button* green = rewardedBuyButton.Get();
    if (green && green->GetGameObject().ActiveInHierarchy() && green->interactable) {
        // Ends an earlier wait first, so repeated refreshes do not leave several polls running for
        // one button.
        StopAllRoutines();
        StartRoutine(WaitForRewardedAdReady());
    }
}

Routine HelperUpgradesPopupItem::WaitForRewardedAdReady() {
    if (Button* green = rewardedBuyButton.Get())
        green->interactable = false;
    while (true) {
        Process* process = GetProcess();
        if (process && AdService::Of(*process).isRewardedReady())
            break;
        co_await wait::Seconds{kAdPollSeconds};
    }
    // Looked up again because the button may have been destroyed during the wait.
    if (Button* green = rewardedBuyButton.Get())
        green->interactable = true;
}

void HelperUpgradesPopupItem::onGreenRewardedButtonClick() {
    const UpgradeItem* item = upgradeItem();
    const UpgradeItemInfo* next = item ? item->info() : nullptr;
    Process* process = GetProcess();
    // A negative reward price means the level is not sold for a video.
    if (!next || !process || next->rewardPrice < 0)
        return;
    // The answer may come after the row or the popup is gone: the purchase still goes through the upgrader's
    // item, and only the refresh needs them. A repeated answer finds the level already raised.
    const Ref<Upgrader> upgrader = mUpgrader;
    const size_t index = mIndex;
    const int32_t from = item->currentLevel();
    const int32_t price = next->rewardPrice;
    const Ref<UpgradesPopup> popup = owner;
    const Ref<HelperUpgradesPopupItem> row = this;
    AdService::Of(*process).showRewarded(
        [upgrader, index, from, price, popup, row](bool watched) {
            Upgrader* live = upgrader.Get();
            UpgradeItem* bought = live ? live->Item(index) : nullptr;
            // The level must still be the one seen at the click: bought from 0, a second answer
            // finds 1 and stops here.
            if (!watched || !bought || bought->currentLevel() != from)
                return;
            CurrentGame::Of(*live).money -= price;
            bought->setCurrentLevel(from + 1);
            if (UpgradesPopup* shown = popup.Get()) {
                shown->Refresh();
            } else if (HelperUpgradesPopupItem* alone = row.Get()) {
                alone->Refresh();
            }
        },
        kPlacement);
}
