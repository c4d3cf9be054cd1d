#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/storable_behaviour.h"
#include "platform/scene/routines/routine.h"
#include "platform/core/handle.h"

namespace platform {
class Collider;
class TextLabel;
}  // namespace platform

class Constructor;
class PaymentTicks;

/// A payment point under a construction site: while the player stands on its trigger, money flows from the
/// balance into the site in accelerating ticks until the price is paid, then the site builds and the point
/// destroys itself. The money still to pay is stored under the point's key + "_money", so a half-paid site
/// survives a restart and a paid one is rebuilt, without animation, when the point loads.
class MoneyInteractor : public StorableBehaviour {
public:
    /// The site's full price.
    int32_t moneyAmount = 0;
    /// Shows the money still to pay; may be none.
    platform::Ref<platform::TextLabel> moneyText;
    /// Starting interval between payment ticks, seconds.
    float tickDuration = 0.1f;
    /// Money paid per tick (below 1 counts as 1).
    int32_t moneyForOneTick = 1;
    /// The payment routine, which runs on the paying player's Player component.
    platform::RoutineHandle ticker;
    /// The player stands in the trigger volume.
    bool isInteracting = false;
    /// Cache of the nearest site on the object or its ancestors.
    platform::Ref<Constructor> mConstructor;

    /// Takes the site's name + "_interactor" (which fixes the key), shows the price and, when the site was
    /// paid before, builds it without animation. Runs when first enabled with `isPermanent`.
    void Load() override;
    /// The money still to pay, read from the store (default `moneyAmount`); 0 or less means paid.
    virtual int32_t RequiredMoney();
    /// Shows and stores `value`; 0 or less builds the site with its animation.
    virtual void SetRequiredMoney(int32_t value);
    /// The nearest site on the object or its ancestors, cached once found; none outside a site.
    virtual Constructor* GetConstructor();
    /// Completes the site: stores 0, builds the site (animated when `animate`), refreshes the enclosing
    /// building so that sites depending on this one can appear, stops paying and destroys the point.
    virtual void Build(bool animate);
    /// A body tagged "Player" with a Player component starts paying, if the site is available.
    void OnTriggerEnter(platform::Collider& other) override;
    /// That player leaving stops paying.
    void OnTriggerExit(platform::Collider& other) override;
    /// The payment routine: pays only while the registered player stands still; walking resets the
    /// acceleration. Started on the paying player's Player component.
    virtual platform::Routine TickMoney();

    /// Stops paying when switched off: a collider switched off forgets its contacts without an exit.
    void OnDisable() override;
    /// Stops paying: the routine runs on the player and must not outlive the point.
    void OnDestroy() override;

protected:
    /// The storage key of the money still to pay; worked out once, when the storage key is fixed.
    const std::string& MoneyKey();
    /// Shows `value` on `moneyText`, when there is one.
    void ShowMoney(int32_t value);
    /// Ends a payment in progress: not interacting, routine stopped.
    void StopPaying();
    /// This frame's scaled seconds.
    double FrameSeconds() const;

    /// What a payment routine may take this frame, never more than the price left.
    struct DuePayment {
        int32_t amount = 0;
        int32_t required = 0;
    };
    /// Whether a payment routine woken after its frame wait goes on with `point`: it is alive, still
    /// paid into and not about to go.
    static bool StillPaying(const MoneyInteractor* point);
    /// Counts this frame on `ticks` (or starts the speed-up over when `counts` is false) and works out what
    /// the ticks now due come to; none while no tick is due or nothing is left to pay.
    std::optional<DuePayment> TakeDue(PaymentTicks& ticks, bool counts);

private:
    // Read and written every frame of a payment: built once rather than concatenated each time.
    std::string mMoneyKey;
};
