#include "money/money_interactor_alternative_animated.h"

#include <algorithm>
#include <array>

#include "construction/payment_ticks.h"
#include "frame/current_game.h"
#include "platform/media/haptics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

namespace {

constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// Uniform scale steps of one pulse, each over `step` seconds, one after the other.
void Pulse(Transform& transform, const std::array<float, 4>& scales, double step) {
    // With a step of 0.1 s the four scales start at 0, 0.1, 0.2 and 0.3 s and the pulse ends at
    // 0.4 s. The scales are absolute, so the last entry is the size the object keeps afterwards.
    for (size_t i = 0; i < scales.size(); ++i)
        TweenScale(transform, scales[i], step).SetDelay(step * static_cast<double>(i));
}

// Reaches the short colour after one step, holds it for two and fades during the fourth, so it
// ends together with Pulse. It ends on white whatever colour the graphic had before.
void Flash(Graphic& graphic, double step) {
    TweenColour(graphic, MoneyInteractorAlternativeAnimated::kShortColour, step);
    TweenColour(graphic, kWhite, step).SetDelay(3.0 * step);
}

}  // namespace

float MoneyInteractorAlternativeAnimated::GaugeFill(int32_t moneyAmount, int32_t requiredMoney) {
    // A free site has nothing left to pay; in floats, so the gauge moves with every tick rather than
    // jumping from empty to full.
    if (moneyAmount <= 0)
        return 1.0f;
    // A price of 200 with 50 still to pay gives 150 / 200 = 0.75; a rest of -10 would give 1.05
    // and is clamped to 1.
    const double paid = static_cast<double>(moneyAmount) - static_cast<double>(requiredMoney);
    return static_cast<float>(std::clamp(paid / static_cast<double>(moneyAmount), 0.0, 1.0));
}

void MoneyInteractorAlternativeAnimated::SetPanel(Image* bg, Image* icon, Image* frame) {
    mBg = bg;
    mIcon = icon;
    mFrame = frame;
}

void MoneyInteractorAlternativeAnimated::Load() {
    MoneyInteractor::Load();
    // A paid site has already asked for the point's destruction, which waits for the end of the phase, so
    // the gauge is still there to set.
    ShowFill(RequiredMoney());
}

void MoneyInteractorAlternativeAnimated::SetRequiredMoney(int32_t value) {
    ShowFill(value);
    MoneyInteractor::SetRequiredMoney(value);
}

Routine MoneyInteractorAlternativeAnimated::TickMoney() {
    const Ref<MoneyInteractorAlternativeAnimated> self = this;
    PaymentTicks ticks(tickDuration);
    while (self && self->isInteracting) {
        co_await wait::EndOfFrame{};
        MoneyInteractorAlternativeAnimated* point = self.Get();
        if (!StillPaying(point))
            co_return;
        // This kind of point counts time whether the player walks or not.
        const std::optional<DuePayment> due = point->TakeDue(ticks, true);
        if (!due)
            continue;
        const CurrentGame::Money money = CurrentGame::Of(*point).money;
        // A balance in debt counts as empty: it pays nothing and the debt stays.
        const int32_t balance = std::max<int32_t>(money, 0);
        if (balance < due->amount) {
            point->ShakeConstructionSite(true, 1.5f, 0.1f);
            if (balance > 0) {
                money -= balance;
                point->SetRequiredMoney(due->required - balance);
            }
        } else {
            money -= due->amount;
            point->SetRequiredMoney(due->required - due->amount);
            PlayHaptic(*point, HapticKind::Light);
        }
    }
}

void MoneyInteractorAlternativeAnimated::ShakeConstructionSite(bool shakeColor, float lifetime, float freq) {
    // A short balance asks for a shake at every due tick, so requests made during a running one
    // are dropped rather than queued.
    if (shakeRoutine.IsRunning() || !GetGameObject().ActiveInHierarchy())
        return;
    shakeRoutine = StartRoutine(ShakeConstructionSiteRoutine(shakeColor, lifetime, freq));
}

Routine MoneyInteractorAlternativeAnimated::ShakeConstructionSiteRoutine(bool shakeColor, float lifeTime,
                                                                         float freq) {
    const Ref<MoneyInteractorAlternativeAnimated> self = this;
    const double step = freq;
    if (shakeColor) {
        if (Image* frame = mFrame.Get())
            Flash(*frame, step);
        if (TextLabel* text = inventoryAmountText.Get())
            Flash(*text, step);
    }
    PlayHaptic(*this, HapticKind::Failure);
    if (Image* bg = mBg.Get())
        Pulse(bg->GetTransform(), {0.6f, 0.5f, 0.6f, 0.5f}, step);
    if (Image* icon = mIcon.Get())
        Pulse(icon->GetTransform(), {1.05f, 1.0f, 1.05f, 1.0f}, step);
    if (TextLabel* text = inventoryAmountText.Get())
        Pulse(text->GetTransform(), {1.05f, 1.0f, 1.05f, 1.0f}, step);

    co_await wait::Seconds{lifeTime};
    if (MoneyInteractorAlternativeAnimated* point = self.Get())
        point->shakeRoutine = {};
}

void MoneyInteractorAlternativeAnimated::ShowFill(int32_t requiredMoney) {
    if (Image* fill = fillImage.Get())
        fill->SetFillAmount(GaugeFill(moneyAmount, requiredMoney));
}
