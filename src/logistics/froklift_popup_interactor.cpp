/*
 * Opens the forklift upgrade popup when the player touches the pad and closes it when the player
 * leaves; `canOpen` stays false in between, so further contacts during one stay open nothing.
 */
#include "logistics/froklift_popup_interactor.h"

#include "logistics/forklift_upgrade_popup.h"
#include "platform/scene/world.h"
#include "player/player.h"

void FrokliftPopupInteractor::OnTriggerEnter(platform::Collider& other) {
    platform::World* world = GetWorld();
    if (!world || !canOpen || !Player::OfBody(other))
        return;
    canOpen = false;
    ForkliftUpgradePopup::Show(*world);
}

void FrokliftPopupInteractor::OnTriggerExit(platform::Collider& other) {
    platform::World* world = GetWorld();
    if (!world || !Player::OfBody(other))
        return;
    ForkliftUpgradePopup::hide(*world);
    canOpen = true;
}
