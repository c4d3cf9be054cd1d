/*
 * Moves money from the player's balance into a construction site and keeps the unpaid remainder in
 * the store. TickMoney lowers that remainder through SetRequiredMoney, which calls Build once
 * nothing is left, while Load calls Build directly for a site already paid for. Build destroys the
 * point, so nothing that runs after it may rely on the point. Leaving the trigger, being disabled,
 * being destroyed and building all end a payment through StopPaying.
 */
#include "money/money_interactor.h"

#include <string>

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "construction/constructor.h"
#include "construction/payment_ticks.h"
#include "frame/current_game.h"
#include "frame/storage_keys.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/ui/text_label.h"
#include "player/player.h"

using namespace platform;

void MoneyInteractor::Load() {
    if (Constructor* site = GetConstructor()) {
        TakeName(StorageKeys::PaymentPointName(site->GetGameObject().Name()));
        // Made from the key before the point took its site's name, if its price was read earlier.
        mMoneyKey.clear();
    } else
        GetLog().Error(
            fmt::format("[TARN] payment point '{}' is not under a construction site; it keeps its name and "
                        "cannot be paid",
                        GetGameObject().Name()));
    const int32_t required = RequiredMoney();
    // Only shows the price: SetRequiredMoney would also write it back to the store and build with
    // the animation. A point whose `moneyAmount` is 0 and has nothing stored also builds right
    // here.
    ShowMoney(required);
    if (required <= 0)
        Build(false);
}

int32_t MoneyInteractor::RequiredMoney() {
    Process* process = GetProcess();
    return process ? process->Prefs().GetInt(MoneyKey(), moneyAmount) : moneyAmount;
}

void MoneyInteractor::SetRequiredMoney(int32_t value) {
    ShowMoney(value);
    if (Process* process = GetProcess())
        process->Prefs().SetInt(MoneyKey(), value);
    // Kept last, because Build destroys this point.
    if (value <= 0)
        Build(true);
}

Constructor* MoneyInteractor::GetConstructor() {
    // A site that is gone resolves to null and is searched for again. A failed search is not
    // remembered, so a later call can still find a site.
    if (Constructor* cached = mConstructor.Get())
        return cached;
    Constructor* found = GetComponentInParent<Constructor>();
    if (found)
        mConstructor = found;
    return found;
}

void MoneyInteractor::Build(bool animate) {
    Process* process = GetProcess();
    // Stored before anything is built, and even when there is no site, so the point counts as paid
    // at the next load.
    if (process)
        process->Prefs().SetInt(MoneyKey(), 0);

    if (Constructor* site = GetConstructor()) {
        site->Build(animate);
    } else if (process) {
        process->GetLog().Error(fmt::format("[TARN] payment point '{}' was paid but has no site to build",
                                            GetGameObject().Name()));
    }
    // Comes after the site is built, so that the refresh already finds it standing.
    if (auto* building = dynamic_cast<BuildingBase*>(ParentBuilding()))
        building->RefreshConstructors();

    StopPaying();
    if (World* world = GetWorld())
        world->Destroy(&GetGameObject());
}

void MoneyInteractor::OnTriggerEnter(Collider& other) {
    Player* player = Player::OfBody(other);
    Constructor* site = GetConstructor();
    // A site that is not available yet (its building still appearing) ignores the player until they step
    // out and in again.
    if (!player || !site || !site->available)
        return;
    isInteracting = true;
    // Ends any earlier routine first; a second entry without an exit would otherwise leave two
    // routines paying at once.
    ticker.Stop();
    ticker = player->StartRoutine(TickMoney());
}

void MoneyInteractor::OnTriggerExit(Collider& other) {
    if (Player::OfBody(other))
        StopPaying();
}

Routine MoneyInteractor::TickMoney() {
    // Runs on the player: the point may be destroyed between frames, so it is re-resolved after every wait.
    const Ref<MoneyInteractor> self = this;
    // Lives in the routine, so each new entry starts again from the slow `tickDuration` interval.
    PaymentTicks ticks(tickDuration);
    while (self && self->isInteracting) {
        co_await wait::EndOfFrame{};
        MoneyInteractor* point = self.Get();
        if (!StillPaying(point))
            co_return;
        const std::optional<DuePayment> due =
            point->TakeDue(ticks, Player::RegisteredPlayerStandsStill(*point));
        if (!due)
            continue;
        // A handle onto the game's balance rather than a copied number, so the subtraction below
        // takes the money from the game.
        const CurrentGame::Money balance = CurrentGame::Of(*point).money;
        const int32_t pay = PaymentTicks::Payable(due->amount, balance, due->required);
        // An empty balance does not end the routine; paying goes on if money arrives while the
        // player is still standing there.
        if (pay <= 0)
            continue;
        balance -= pay;
        // May build the site, which stops this routine and destroys the point.
        point->SetRequiredMoney(due->required - pay);
    }
}

void MoneyInteractor::OnDisable() {
    StopPaying();
}

void MoneyInteractor::OnDestroy() {
    StopPaying();
}

const std::string& MoneyInteractor::MoneyKey() {
    if (mMoneyKey.empty())
        mMoneyKey = StorageKeys::RemainingMoney(StorageKey());
    return mMoneyKey;
}

void MoneyInteractor::ShowMoney(int32_t value) {
    if (TextLabel* label = moneyText.Get())
        label->text = std::to_string(value);
}

void MoneyInteractor::StopPaying() {
    isInteracting = false;
    ticker.Stop();
}

bool MoneyInteractor::StillPaying(const MoneyInteractor* point) {
    // A point already marked for destruction can still resolve through its Ref, so that is checked
    // separately.
    return point && point->isInteracting && !point->IsDestroyPending();
}

std::optional<MoneyInteractor::DuePayment> MoneyInteractor::TakeDue(PaymentTicks& ticks, bool counts) {
    if (counts) {
        ticks.Advance(FrameSeconds());
    } else {
        ticks.Restart();
    }
    // A long frame can make several ticks due at once. With `moneyForOneTick` 1, three ticks due
    // and 2 left to pay, the amount is 2, not 3.
    const int64_t due = ticks.TakeDueTicks();
    if (due <= 0)
        return std::nullopt;
    // Read only once a tick is due. No wait separates this from the payment in TickMoney, so the
    // remainder cannot go stale in between.
    const int32_t required = RequiredMoney();
    const int32_t amount = PaymentTicks::TickAmount(moneyForOneTick, due, required);
    if (amount <= 0)
        return std::nullopt;
    return DuePayment{amount, required};
}

double MoneyInteractor::FrameSeconds() const {
    const World* world = GetWorld();
    // Without a world no time passes, so no tick becomes due.
    return world ? world->GetClock().DeltaTime() : 0.0;
}
