#pragma once

#include <cstdint>

#include "money/money_interactor.h"
#include "platform/core/math.h"
#include "platform/scene/routines/routine.h"
#include "platform/core/handle.h"

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

/// The payment point with a fill gauge: it pays while the player moves too, and when the balance runs short
/// it takes what is left and shakes its price panel (at most one shake at a time).
class MoneyInteractorAlternativeAnimated : public MoneyInteractor {
public:
    /// The colour the panel flashes when the balance runs short.
    static constexpr platform::Colour kShortColour{1.0f, 0.3f, 0.3f, 1.0f};

    /// Paid share of the price.
    platform::Ref<platform::Image> fillImage;
    /// Amount text of the panel.
    platform::Ref<platform::TextLabel> inventoryAmountText;
    /// The running shake, at most one.
    platform::RoutineHandle shakeRoutine;

    /// The gauge's fill for a price and what is still to pay: the paid share in [0, 1], full for a free
    /// site (a price of 0 or less).
    static float GaugeFill(int32_t moneyAmount, int32_t requiredMoney);

    /// The panel's background, money icon (may be none) and frame, authored as "_bg", "_icon", "_frame".
    void SetPanel(platform::Image* bg, platform::Image* icon, platform::Image* frame);
    /// The panel's background ("_bg"), pulsed by the shake; none when unset or gone.
    platform::Image* Background() const { return mBg.Get(); }
    /// The money icon ("_icon"), pulsed by the shake; none when unset or gone.
    platform::Image* Icon() const { return mIcon.Get(); }
    /// The panel's frame ("_frame"), flashed by the shake; none when unset or gone.
    platform::Image* Frame() const { return mFrame.Get(); }

    /// The base load, then the gauge shows the paid share (also for a paid site, whose point is destroyed
    /// only at the end of the phase).
    void Load() override;
    /// As the base, with the gauge showing the paid share before the site may build.
    void SetRequiredMoney(int32_t value) override;
    /// Pays every frame the player stays, moving or not; a balance short of a tick's amount is taken whole
    /// (a balance in debt pays nothing) and the panel shakes.
    platform::Routine TickMoney() override;

    /// Plays the shake that signals too little money, unless one is running: `shakeColor` flashes the frame
    /// and the amount text, the panel pulses, a failure haptic plays, and no other shake starts for
    /// `lifetime` seconds. `freq` is the length of one pulse step, seconds.
    void ShakeConstructionSite(bool shakeColor, float lifetime, float freq);

private:
    friend void RegisterMoneyTypes();

    platform::Routine ShakeConstructionSiteRoutine(bool shakeColor, float lifeTime, float freq);
    void ShowFill(int32_t requiredMoney);

    platform::Ref<platform::Image> mBg;
    platform::Ref<platform::Image> mIcon;
    platform::Ref<platform::Image> mFrame;
};
