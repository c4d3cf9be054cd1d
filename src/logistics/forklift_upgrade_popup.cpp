/*
 * Opens, fills and closes the popup that sells the forklift's next level, for money or for a
 * watched video plus the sale price. The popup shown is kept as one handle per process, which Show
 * fills and hide reads. Refresh derives what is on screen from the forklift's level and the
 * balance. Both buttons end in Buy, which checks level and balance again before it takes money,
 * and a Refresh follows. A closing popup counts as shown until its panel has shrunk and it is
 * destroyed.
 */
#include "logistics/forklift_upgrade_popup.h"

#include <algorithm>

#include <fmt/format.h>

#include "frame/ad_service.h"
#include "frame/current_game.h"
#include "frame/lazy.h"
#include "logistics/forklift.h"
#include "platform/core/easing.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/player_oil.h"

using namespace platform;

namespace {

constexpr double kPanelSeconds = 0.4;
constexpr double kAdPollSeconds = 1.0;

/// The popup shown in one process. A handle, so a popup destroyed (by its hide or by a scene reload)
/// no longer counts as shown.
struct ShownPopup {
    Ref<ForkliftUpgradePopup> instance;
};

std::string LevelCaption(int32_t level) {
    return fmt::format("Level {}", level);
}

// An unset widget is passed over, so a template lacking one still gets the rest of its contents
// filled.
void SetShown(Component* component, bool shown) {
    if (component)
        component->GetGameObject().SetActive(shown);
}

void SetInteractable(Button* button, bool interactable) {
    if (button)
        button->interactable = interactable;
}

void SetText(TextLabel* label, std::string text) {
    if (label)
        label->text = std::move(text);
}

}  // namespace

ForkliftUpgradePopup* ForkliftUpgradePopup::instance(World& world) {
    return world.GetProcess().Statics<ShownPopup>().instance.Get();
}

ForkliftUpgradePopup* ForkliftUpgradePopup::Show(World& world) {
    if (instance(world))
        return nullptr;
    ForkliftUpgradePopup* popup = create(world);
    if (!popup)
        return nullptr;
    // Recorded only after create has succeeded: a failed attempt leaves the slot empty and the
    // next Show tries again.
    world.GetProcess().Statics<ShownPopup>().instance = popup;
    popup->ShowClass();
    return popup;
}

void ForkliftUpgradePopup::hide(World& world) {
    if (ForkliftUpgradePopup* popup = instance(world))
        popup->hideClass();
}

ForkliftUpgradePopup* ForkliftUpgradePopup::create(World& world) {
    const GameObject* popupTemplate = world.Assets().FindTemplate(kTemplatePath);
    GameObject* made = popupTemplate ? world.Instantiate(*popupTemplate) : nullptr;
    ForkliftUpgradePopup* popup = made ? made->GetComponent<ForkliftUpgradePopup>() : nullptr;
    if (!popup) {
        world.GetLog().Error(fmt::format("[TARN] Template '{}' {}; no forklift upgrade popup opens",
                                         kTemplatePath,
                                         made ? "has no ForkliftUpgradePopup on its root" : "is missing"));
        // The instance is already in the scene by now; without the component on its root it would
        // stay there with nothing to close it.
        if (made)
            world.Destroy(made);
        return nullptr;
    }
    // Drawn over everything else.
    made->SetSiblingIndex(static_cast<size_t>(-1));
    made->SetName(kInstanceName);
    return popup;
}

// kMostLevels counts levels, so the highest is one less: 5 definitions give min(5, 3) - 1 = 2, one
// gives 0, none gives -1.
int32_t ForkliftUpgradePopup::MaxLevel() const {
    return std::min<int32_t>(static_cast<int32_t>(definitions.size()), kMostLevels) - 1;
}

// The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered bounds. A
// stored level 3 with three definitions gives 2; no forklift counts as level 0.
int32_t ForkliftUpgradePopup::CurrentLevel() {
    Forklift* target = forklift.Get();
    const int32_t stored = target ? target->level() : 0;
    return std::clamp(stored, 0, std::max(MaxLevel(), 0));
}

void ForkliftUpgradePopup::ShowClass() {
    if (World* world = GetWorld())
        forklift = world->FindObjectOfType<Forklift>();
    Refresh();
    if (Transform* panel = insideRect.Get()) {
        panel->SetLocalScale(glm::vec3(0.0f));
        TweenScale(*panel, 1.0f, kPanelSeconds).SetEase(Ease::OutBack);
    }
}

void ForkliftUpgradePopup::Refresh() {
    const int32_t most = MaxLevel();
    const int32_t level = CurrentLevel();
    SetText(currentLevelText.Get(), LevelCaption(level + 1));

    // The last level: only the badge.
    if (level >= most) {
        SetText(upgradeLevelText.Get(), LevelCaption(level + 1));
        SetShown(currentImage.Get(), false);
        // Without definitions `most` is -1 and the level 0, which leads here too; the test keeps
        // -1 from being turned into an index.
        if (Image* picture = upgradeImage.Get(); picture && most >= 0)
            picture->sprite = definitions[static_cast<size_t>(most)].sprite;
        SetShown(upgradeImage.Get(), most >= 0);
        SetShown(buyButton.Get(), false);
        SetShown(rewardButton.Get(), false);
        if (GameObject* arrow = arrowObject.Get())
            arrow->SetActive(false);
        SetShown(maxButton.Get(), true);
        return;
    }

    // The next level on offer.
    const ForkliftUpgradeDefinitons& now = definitions[static_cast<size_t>(level)];
    // In range, as `level` is below `most` here. At level 0 the captions read "Level 1" and "Level
    // 2" and both prices come from entry 1.
    const ForkliftUpgradeDefinitons& next = definitions[static_cast<size_t>(level + 1)];
    SetText(upgradeLevelText.Get(), LevelCaption(level + 2));
    if (Image* picture = currentImage.Get())
        picture->sprite = now.sprite;
    if (Image* picture = upgradeImage.Get())
        picture->sprite = next.sprite;
    SetText(buyText.Get(), std::to_string(next.price));
    SetText(rewardText.Get(), std::to_string(next.salePrice));
    const int32_t balance = CurrentGame::Of(*this).money;
    SetInteractable(buyButton.Get(), balance >= next.price);
    const bool rewardAffordable = balance >= next.salePrice;
    SetInteractable(rewardButton.Get(), rewardAffordable);
    SetShown(buyButton.Get(), true);
    SetShown(rewardButton.Get(), true);
    SetShown(maxButton.Get(), false);

    if (rewardAffordable) {
        // The earlier wait is ended first, or each such Refresh would add one more poller for the
        // same button.
        StopAllRoutines();
        if (GetGameObject().ActiveInHierarchy())
            StartRoutine(WaitForRewardedAdReady());
    }
}

// Looks before it waits, so an ad already loaded brings the button back without a pause; otherwise
// it looks again once a second, with no limit on the tries.
Routine ForkliftUpgradePopup::WaitForRewardedAdReady() {
    SetInteractable(rewardButton.Get(), false);
    while (true) {
        Process* process = GetProcess();
        if (process && AdService::Of(*process).isRewardedReady())
            break;
        co_await wait::Seconds{kAdPollSeconds};
    }
    SetInteractable(rewardButton.Get(), true);
}

bool ForkliftUpgradePopup::Buy(const Ref<Forklift>& lift, int32_t target, int32_t cost) {
    Forklift* forklift = lift.Get();
    Process* process = forklift ? forklift->GetProcess() : nullptr;
    // Buying level 2 needs a forklift at level 1. A repeated answer finds it at 2 and takes no
    // money.
    if (!process || forklift->level() != target - 1)
        return false;
    CurrentGame game(*process);
    // The balance may have fallen since the buttons were last filled.
    if (game.money < cost)
        return false;
    game.money -= cost;
    forklift->SetLevel(target);
    return true;
}

void ForkliftUpgradePopup::OnBuyClick() {
    World* world = GetWorld();
    const int32_t level = CurrentLevel();
    // Also keeps the index below in bounds: at level 2 of 2, 3 > 2 returns.
    if (!world || level + 1 > MaxLevel())
        return;
    Buy(forklift, level + 1, definitions[static_cast<size_t>(level + 1)].price);
    Refresh();
}

void ForkliftUpgradePopup::OnRewardedClick() {
    World* world = GetWorld();
    const int32_t level = CurrentLevel();
    if (!world || level + 1 > MaxLevel())
        return;
    // The answer may come late, twice, after the popup has gone or after a restart: it carries plain values
    // and handles, a level already bought is not bought again, and a forklift of another scene is not this
    // one.
    const int32_t target = level + 1;
    const int32_t cost = definitions[static_cast<size_t>(target)].salePrice;
    const Ref<ForkliftUpgradePopup> self = this;
    const Ref<Forklift> lift = forklift;
    AdService::Of(world->GetProcess())
        .showRewarded(
            [lift, target, cost, self](bool watched) {
                if (!watched)
                    return;
                // Runs even when the popup is gone: the forklift has its own handle, so closing
                // the popup during the video does not lose the purchase.
                Buy(lift, target, cost);
                if (ForkliftUpgradePopup* popup = self.Get())
                    popup->Refresh();
            },
            kRewardedPlacement);
}

void ForkliftUpgradePopup::hideClass() {
    World* world = GetWorld();
    if (!world)
        return;
    // Done before the panel is looked at, so a popup without one gives the joystick back too.
    if (PlayerOil* player = Lazy::Of(*this).playerOil.Get())
        player->EnableJoystick();
    Transform* panel = insideRect.Get();
    if (!panel) {
        world->Destroy(&GetGameObject());
        return;
    }
    // A panel still growing in would otherwise have two tweens writing its scale.
    KillTweens(*panel);
    const Ref<ForkliftUpgradePopup> self = this;
    TweenScale(*panel, 0.0f, kPanelSeconds).SetEase(Ease::InBack).SetUnscaled().OnComplete([self] {
        if (ForkliftUpgradePopup* popup = self.Get()) {
            if (World* home = popup->GetWorld())
                home->Destroy(&popup->GetGameObject());
        }
    });
}
