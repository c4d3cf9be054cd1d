/*
 * Turns a step onto one of a pump's points into a request to that pump: an entry counts only for
 * the player's body, actionType picks plugging or picking, and the pump decides whether the
 * request is granted.
 */
#include "fuel/pump_trigger.h"

#include "fuel/pump.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "player/player.h"
#include "player/player_oil.h"

bool PumpTrigger::PickPumpgun(platform::Transform& hand, bool haptic) {
    Pump* pump = owner.Get();
    return pump && pump->PickPumpgun(hand, haptic);
}

bool PumpTrigger::PlugPumpgun(bool haptic) {
    Pump* pump = owner.Get();
    return pump && pump->PlugPumpgun(haptic);
}

void PumpTrigger::OnTriggerEnter(platform::Collider& other) {
    Player* player = Player::OfBody(other);
    if (!player || !owner)
        return;
    if (actionType == ActionType::Plug) {
        PlugPumpgun(true);
        return;
    }
    // A walking character without a hand carries the gun on its own transform.
    PlayerOil* carrier = player->GetGameObject().GetComponent<PlayerOil>();
    // A refusal is dropped here: the pump has changed nothing, so the player simply stays without
    // the gun.
    PickPumpgun(carrier ? carrier->GetHandTransform() : player->GetTransform(), true);
}
