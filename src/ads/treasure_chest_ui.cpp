/*
 * Runs the treasure chest's popup from opening to removal. Show creates it from a template, turns
 * off the chest's colliders and the joystick, and hands over to ShowClass, which fills in the
 * amount, grows the panel and counts the attempt. Either button leads to hideClass, which gives
 * the joystick back, shrinks the panel and then removes popup and chest. The reward is credited in
 * the video's callback, which does not depend on the popup still being there.
 */
#include "ads/treasure_chest_ui.h"

#include <string>

#include <fmt/format.h>

#include "frame/ad_service.h"
#include "frame/analytics.h"
#include "frame/current_game.h"
#include "frame/lazy.h"
#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/text_label.h"
#include "player/player_oil.h"

using namespace platform;

namespace {

// Used for each tween and for the delayed destruction, so an object is removed when its shrinking
// is due to end.
constexpr double kPanelSeconds = 0.4;

void SetJoystick(Process& process, bool enabled) {
    if (PlayerOil* player = Lazy::Of(process).playerOil.Get())
        enabled ? player->EnableJoystick() : player->DisableJoystick();
}

void SetColliders(GameObject& chest, bool enabled) {
    for (Collider* collider : chest.GetComponents<Collider>())
        collider->SetEnabled(enabled);
}

int32_t AddOne(Process& process, const char* key) {
    // A key not stored yet counts as 0, so the first call returns 1. At the largest value the
    // total stays put instead of wrapping to a negative one.
    const int32_t total = SaturatingAdd(process.Prefs().GetInt(key, 0), 1);
    process.Prefs().SetInt(key, total);
    return total;
}

}  // namespace

int32_t TreasureChestUI::TotalTreasureChestAttempts(Process& process) {
    return process.Prefs().GetInt(kAttemptsKey, 0);
}

int32_t TreasureChestUI::TotalTreasureChestRewards(Process& process) {
    return process.Prefs().GetInt(kRewardsKey, 0);
}

// Null means nothing was locked; the chest then does not mark itself as opened and can be tried
// again.
TreasureChestUI* TreasureChestUI::Show(int32_t amount, GameObject& chest) {
    World* world = chest.GetWorld();
    if (!world)
        return nullptr;
    // The popup is made first: a chest whose popup cannot open must not lock the player for good.
    const GameObject* popupTemplate = world->Assets().FindTemplate(kTemplatePath);
    GameObject* instance = popupTemplate ? world->Instantiate(*popupTemplate) : nullptr;
    TreasureChestUI* popup = instance ? instance->GetComponent<TreasureChestUI>() : nullptr;
    if (!popup) {
        world->GetLog().Error(fmt::format(
            "[TARN] Template '{}' {}; the chest '{}' stays closed and the joystick free", kTemplatePath,
            instance ? "has no TreasureChestUI on its root" : "is missing", chest.Name()));
        // The template made an object but without the popup component, so no button could ever
        // close it.
        if (instance)
            world->Destroy(instance);
        return nullptr;
    }
    // Once open, walking through the chest again must not open a second popup.
    SetColliders(chest, false);
    SetJoystick(world->GetProcess(), false);
    instance->SetName(kInstanceName);
    popup->ShowClass(amount, chest);
    return popup;
}

void TreasureChestUI::ShowClass(int32_t amount, GameObject& chest) {
    if (TextLabel* label = rewardAmountText.Get())
        label->text = std::to_string(amount);
    mMoneyAmount = amount;
    if (Transform* panel = insideRect.Get()) {
        panel->SetLocalScale(glm::vec3(0.0f));
        TweenScale(*panel, 1.0f, kPanelSeconds).SetEase(Ease::OutBack);
    }
    mTreasureChest = &chest;
    StartRoutine(ShowDeclineCR());
    if (Process* process = GetProcess()) {
        const int32_t attempts = AddOne(*process, kAttemptsKey);
        Analytics::LogEvent(*process, "TreasureChestAttempt", {{"attempts", attempts}});
    }
}

Routine TreasureChestUI::ShowDeclineCR() {
    // Closing the popup stops this routine, so the button does not start growing on a panel that
    // is shrinking.
    co_await wait::Seconds{kDeclineDelaySeconds};
    if (GameObject* decline = noThanksButton.Get())
        TweenScale(decline->GetTransform(), 1.0f, kPanelSeconds).SetEase(Ease::OutBack);
}

void TreasureChestUI::OnNoThanksButtonClicked() {
    hideClass();
}

void TreasureChestUI::OnRewardedButtonClicked() {
    Process* process = GetProcess();
    if (!process)
        return;
    // The answer may come after the popup has gone: it holds the amount and a handle, nothing more.
    const int32_t amount = mMoneyAmount;
    const Ref<TreasureChestUI> self = this;
    // With no video loaded the callback runs before this call returns, and the popup is then
    // closed both there and below.
    AdService::Of(*process).showRewarded(
        [process, amount, self](bool watched) {
            if (watched) {
                CurrentGame(*process).money += amount;
                const int32_t rewards = AddOne(*process, kRewardsKey);
                Analytics::LogEvent(*process, "TreasureChestReward", {{"rewards", rewards}});
            }
            if (TreasureChestUI* popup = self.Get())
                popup->hideClass();
        },
        "treasure");
    // Closes at once without waiting for the video; the callback's own hideClass matters only if
    // the popup is still there.
    if (TreasureChestUI* popup = self.Get())
        popup->hideClass();
}

void TreasureChestUI::hideClass() {
    World* world = GetWorld();
    if (!world)
        return;
    // Comes before the panel check, so the player is freed even when there is nothing to animate.
    SetJoystick(world->GetProcess(), true);
    StopAllRoutines();
    Transform* panel = insideRect.Get();
    if (!panel) {
        world->Destroy(&GetGameObject());
        if (GameObject* chest = mTreasureChest.Get())
            world->Destroy(chest);
        return;
    }
    // A second close restarts the shrink; the killed one never completes, so both go once.
    KillTweens(*panel);
    const Ref<TreasureChestUI> self = this;
    // Unscaled, so the panel shrinks even while game time stands still. The handle is checked on
    // completion because the popup may have been destroyed by other means.
    TweenScale(*panel, 0.0f, kPanelSeconds).SetEase(Ease::InBack).SetUnscaled().OnComplete([self] {
        TreasureChestUI* popup = self.Get();
        World* home = popup ? popup->GetWorld() : nullptr;
        if (!home)
            return;
        if (GameObject* chest = popup->mTreasureChest.Get()) {
            TweenScale(chest->GetTransform(), 0.0f, kPanelSeconds).SetEase(Ease::InBack);
            // The delay gives the chest's shrinking time to play; it starts only after the
            // panel's, so the whole close takes 0.4 + 0.4 = 0.8 s.
            home->Destroy(chest, kPanelSeconds);
        }
        home->Destroy(&popup->GetGameObject(), kPanelSeconds);
    });
}
