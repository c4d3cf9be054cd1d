#pragma once

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class GameObject;
class Process;
class TextLabel;
class Transform;
}  // namespace platform

/// The popup a treasure chest opens: the amount, a reward button that asks for a video and a decline
/// button that appears after a moment. Closing it removes the chest too.
class TreasureChestUI : public platform::Component {
public:
    /// The popup template in the app's resources.
    static constexpr const char* kTemplatePath = "TreasureChestCanvas";
    /// The instance's name.
    static constexpr const char* kInstanceName = "TreasureChestUI";
    static constexpr const char* kAttemptsKey = "total-ts-attempt";
    static constexpr const char* kRewardsKey = "total-ts-reward";
    /// Seconds (game time) before the decline button grows in.
    static constexpr double kDeclineDelaySeconds = 1.5;

    /// The decline button; the template holds it at scale 0.
    platform::Ref<platform::GameObject> noThanksButton;
    /// The chest that opened the popup.
    platform::Ref<platform::GameObject> mTreasureChest;
    /// The panel, scaled in and out.
    platform::Ref<platform::Transform> insideRect;
    platform::Ref<platform::TextLabel> rewardAmountText;
    /// `_moneyAmount`: the amount on offer.
    int32_t mMoneyAmount = 0;

    /// Popups shown and rewards granted on this install.
    static int32_t TotalTreasureChestAttempts(platform::Process& process);
    static int32_t TotalTreasureChestRewards(platform::Process& process);

    /// Opens the popup for `chest` (the chest's trigger is switched off and the joystick locked); none,
    /// with an error and the chest left as it was, when the template is missing.
    static TreasureChestUI* Show(int32_t amount, platform::GameObject& chest);
    /// Fills and animates an instantiated popup and counts the attempt.
    void ShowClass(int32_t amount, platform::GameObject& chest);
    /// Closes the popup: unlocks the joystick, shrinks the panel, then the chest, and removes both.
    virtual void hideClass();

    /// The decline button.
    void OnNoThanksButtonClicked();
    /// The reward button: asks for the video and closes at once; the money comes with the answer.
    void OnRewardedButtonClicked();

private:
    platform::Routine ShowDeclineCR();
};
