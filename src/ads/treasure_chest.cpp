#include "ads/treasure_chest.h"

#include "ads/treasure_chest_ui.h"
#include "player/player.h"

void TreasureChest::OnTriggerEnter(platform::Collider& other) {
    if (Player::OfBody(other))
        TreasureChestUI::Show(mMoneyAmount, GetGameObject());
}
