/*
 * Shows one upgrade item as a popup row and sells its next level. The row keeps the upgrader and
 * an index, not a pointer to the item, and looks the item up at each refresh and click. Refresh
 * chooses between maximum, priced and free from what info() returns. A click goes through its own
 * tests to Buy, which takes the price, stores the raised level and refreshes the whole popup,
 * since the new balance can change what other rows may sell.
 */
#include "upgrades/upgrades_popup_item.h"

#include <string>

#include <fmt/format.h>

#include "frame/current_game.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrades_popup.h"

using namespace platform;

namespace {

void SetText(const Ref<TextLabel>& label, std::string text) {
    if (TextLabel* live = label.Get())
        live->text = std::move(text);
}

}  // namespace

UpgradeItem* UpgradesPopupItem::upgradeItem() const {
    Upgrader* upgrader = mUpgrader.Get();
    return upgrader ? upgrader->Item(mIndex) : nullptr;
}

void UpgradesPopupItem::init(UpgradesPopup* ownerPopup, Upgrader* upgrader, size_t index) {
    owner = ownerPopup;
    mUpgrader = upgrader;
    mIndex = index;
    // The item's own icon goes in before Refresh, which replaces it only when the next level names
    // one. The title is set only here, as it does not depend on the level.
    if (const UpgradeItem* item = upgradeItem()) {
        if (Image* icon = iconImage.Get())
            icon->sprite = item->icon;
        SetText(titleText, item->title);
    }
    Refresh();
}

void UpgradesPopupItem::Refresh() {
    const UpgradeItem* item = upgradeItem();
    const UpgradeItemInfo* next = item ? item->info() : nullptr;
    // No next purchase means the maximum or a missing item; both show the MAX state.
    if (!next) {
        changeButtonStates(ObjectStates::MAX);
        SetText(infoTitleText, "");
        return;
    }
    if (next->price != 0) {
        changeButtonStates(ObjectStates::NORMAL);
        SetText(orangeText, std::to_string(next->price));
        SetText(greenText, std::to_string(next->rewardPrice));
        const int32_t balance = CurrentGame::Of(*this).money;
        // Each button is tested against its own price: with a balance of 50, a price of 80 and a
        // reward price of 30, the buy button is off and the green one on.
        if (Button* buy = buyButton.Get())
            buy->interactable = balance >= next->price;
        if (Button* green = rewardedBuyButton.Get())
            green->interactable = balance >= next->rewardPrice;
    } else {
        changeButtonStates(ObjectStates::FREE);
    }
    if (Image* icon = iconImage.Get(); icon && !next->icon.empty())
        icon->sprite = next->icon;
    SetText(infoTitleText, next->infoTitle);
    // This has to follow changeButtonStates, which may switch the green button's object on and
    // would undo the hiding.
    if (next->rewardPrice == -1) {
        if (Button* green = rewardedBuyButton.Get())
            green->GetGameObject().SetActive(false);
    }
}

void UpgradesPopupItem::changeButtonStates(ObjectStates state) {
    // Everything is switched off before anything is switched on, because one object may be listed
    // for several states. In a single pass, an object listed for NORMAL and then FREE would be
    // shown for NORMAL and hidden again by its second entry.
    for (const ObjectStateDefinition& definition : objectStateDefinitions) {
        if (GameObject* object = definition.relatedObject.Get())
            object->SetActive(false);
    }
    for (const ObjectStateDefinition& definition : objectStateDefinitions) {
        if (GameObject* object = definition.relatedObject.Get(); object && definition.state == state)
            object->SetActive(true);
    }
}

void UpgradesPopupItem::RefreshOwner() {
    if (UpgradesPopup* popup = owner.Get()) {
        popup->Refresh();
    } else {
        Refresh();
    }
}

void UpgradesPopupItem::Buy(int price) {
    UpgradeItem* item = upgradeItem();
    if (!item)
        return;
    CurrentGame::Of(*this).money -= price;
    // The click handlers here call Buy only while info() gives a next purchase, so the raised
    // level is at most the number of infos: with three, level 2 becomes 3.
    item->setCurrentLevel(item->currentLevel() + 1);
    RefreshOwner();
}

// Every click tests the item again: a stale button, or two clicks in one frame, must not buy past the
// maximum or below a zero balance.

void UpgradesPopupItem::onOrangeButtonClick() {
    const UpgradeItem* item = upgradeItem();
    const UpgradeItemInfo* next = item ? item->info() : nullptr;
    // A price of 0 is refused because free levels are taken through onFreeButtonClick.
    if (!next || next->price == 0 || CurrentGame::Of(*this).money < next->price) {
        GetLog().Warning(
            fmt::format("[TARN] upgrade row '{}': nothing to buy for money", GetGameObject().Name()));
        return;
    }
    Buy(next->price);
}

void UpgradesPopupItem::onGreenRewardedButtonClick() {
    const UpgradeItem* item = upgradeItem();
    const UpgradeItemInfo* next = item ? item->info() : nullptr;
    // Negative reward prices are refused before the balance test, which they would pass: Buy
    // subtracts the price, so -1 would turn a balance of 10 into 11.
    if (!next || next->price == 0 || next->rewardPrice < 0 ||
        CurrentGame::Of(*this).money < next->rewardPrice) {
        GetLog().Warning(fmt::format("[TARN] upgrade row '{}': nothing to buy for the reward price",
                                     GetGameObject().Name()));
        return;
    }
    Buy(next->rewardPrice);
}

void UpgradesPopupItem::onFreeButtonClick() {
    const UpgradeItem* item = upgradeItem();
    const UpgradeItemInfo* next = item ? item->info() : nullptr;
    // No balance test is needed, since Buy(0) leaves the money as it is.
    if (!next || next->price != 0) {
        GetLog().Warning(
            fmt::format("[TARN] upgrade row '{}': no free level to take", GetGameObject().Name()));
        return;
    }
    Buy(0);
}
