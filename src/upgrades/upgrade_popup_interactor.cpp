/*
 * Opens a popup when the player enters the trigger and slides it out when the player leaves.
 * canOpen drops on entry and comes back on exit, so one visit makes one attempt, even when Show
 * returns null. Both events are ignored while no upgrader is set.
 */
#include "upgrades/upgrade_popup_interactor.h"

#include "platform/scene/game_object.h"
#include "player/player.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrades_popup.h"

using namespace platform;

void UpgradePopupInteractor::OnFirstEnable() {
    StartRoutine(FindUpgraderCR());
}

Routine UpgradePopupInteractor::FindUpgraderCR() {
    co_await wait::EndOfFrame{};
    upgrader = GetGameObject().GetComponentInParent<Upgrader>();
}

void UpgradePopupInteractor::OnTriggerEnter(Collider& other) {
    if (!Player::OfBody(other) || disable || !upgrader || !canOpen)
        return;
    canOpen = false;
    mOpened = UpgradesPopup::Show(*this, upgrader.Get(), resourcePath);
}

void UpgradePopupInteractor::OnTriggerExit(Collider& other) {
    if (!Player::OfBody(other) || disable || !upgrader)
        return;
    // The popup may have been closed or destroyed while the player stood here, so the handle is
    // tested before a slide is started on it.
    if (UpgradesPopup* opened = mOpened.Get(); opened && !opened->IsDestroyPending())
        opened->hideClass();
    mOpened = {};
    canOpen = true;
}
