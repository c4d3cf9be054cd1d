#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace platform {
class Collider;
}

/// A chest the player walks into: it opens the popup that offers its money for a rewarded video.
class TreasureChest : public platform::Component {
public:
    /// `_moneyAmount`: what the chest offers (the crane area sets its own when it drops one).
    int32_t mMoneyAmount = 1000;

    void SetMoneyAmount(int32_t moneyAmount) { mMoneyAmount = moneyAmount; }
    /// The player opens the popup, once.
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool mOpened = false;
};
