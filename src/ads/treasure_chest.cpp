#include "ads/treasure_chest.h"

#include "ads/treasure_chest_ui.h"
#include "player/player.h"

void TreasureChest::OnTriggerEnter(platform::Collider& other) {
    // Its trigger is off once open, but a contact already under way in this step still arrives.
    if (!mOpened && Player::OfBody(other))
        mOpened = TreasureChestUI::Show(mMoneyAmount, GetGameObject()) != nullptr;
}
