/*
 * Runs the wash effects, takes payment and makes the wash known to the gas station. Registration
 * stores this component in the station's Washer, where customer cars look it up. A car then calls
 * Wash, waits, and calls StopWash, which pays.
 */
#include "fuel/car_washer.h"

#include <fmt/format.h>

#include "fuel/gas_station.h"
#include "money/money_stacker_generic.h"
#include "platform/animation/animator.h"
#include "platform/media/particle_effect.h"
#include "platform/scene/world.h"

using namespace platform;

void CarWasher::Wash() {
    if (Animator* animator = washerAnimator.Get())
        animator->SetTrigger("Wash");
    if (ParticleEffect* effect = effects.Get())
        effect->Play();
}

// Pays on each call without checking that Wash came before, so callers must pair the two. Without
// a money stack the wash goes unpaid, yet the effect still stops.
void CarWasher::StopWash() {
    if (MoneyStackerGeneric* stack = money.Get()) {
        stack->AddMoney(kPricePerWash);
    } else if (!mWarnedNoMoney) {
        GetLog().Error(fmt::format("[FUEL] car wash '{}' has no money stack; washes are not paid",
                                   GetGameObject().Name()));
        mWarnedNoMoney = true;
    }
    if (ParticleEffect* effect = effects.Get())
        effect->Stop();
}

Routine CarWasher::Registration() {
    // A station already assigned skips the search. The wait comes only after a failed look, so a
    // station found at once is registered without losing a frame.
    while (!RegisteredStation) {
        if (World* world = GetWorld())
            RegisteredStation = world->FindObjectOfType<GasStation>();
        if (!RegisteredStation)
            co_await wait::NextFrame{};
    }
    RegisteredStation->Washer = this;
}

void CarWasher::OnFirstEnable() {
    StartRoutine(Registration());
}
