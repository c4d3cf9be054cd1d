#pragma once

#include "frame/lazy.h"
#include "player/player.h"
#include "player/player_oil.h"

namespace player::detail {

/// The registered player's current speed, units per second; 0 before a player registers and once it is
/// gone, so a stack without a walker stays as it is.
inline float RegisteredPlayerSpeed(const platform::Component& asker) {
    const Player* registered = Lazy::Of(asker).player.Get();
    return registered ? registered->currentSpeed : 0.0f;
}

/// The registered player's wanted turn this frame, degrees; 0 without one, or for a walker that does not
/// turn stiffly.
inline float RegisteredPlayerTurn(const platform::Component& asker) {
    const PlayerOil* registered = dynamic_cast<const PlayerOil*>(Lazy::Of(asker).player.Get());
    return registered ? registered->lerpChangeAngle : 0.0f;
}

}  // namespace player::detail
