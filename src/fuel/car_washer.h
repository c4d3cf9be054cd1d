#pragma once

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class ParticleEffect;
}  // namespace platform

class GasStation;
class MoneyStackerGeneric;

/// The car wash: registers with the gas station, so that the cars stop there before a pump, and is paid
/// per washed car.
class CarWasher : public platform::Component {
public:
    /// Money paid for one wash.
    static constexpr int32_t kPricePerWash = 25;

    /// The station, found at start.
    platform::Ref<GasStation> RegisteredStation;
    /// Trigger "Wash".
    platform::Ref<platform::Animator> washerAnimator;
    platform::Ref<platform::ParticleEffect> effects;
    /// Where the washes are paid.
    platform::Ref<MoneyStackerGeneric> money;

    /// Starts a wash.
    void Wash();
    /// Ends a wash and pays for it.
    void StopWash();
    /// Looks for the station each frame until it is found, then becomes its car wash.
    platform::Routine Registration();

    void OnFirstEnable() override;

private:
    bool mWarnedNoMoney = false;
};
