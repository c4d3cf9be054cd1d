/*
 * Keeps a button disabled until a rewarded video is ready, by polling the ad service about once a
 * second. Enabling or restart() begins the poll, which ends at the first yes; disabling stops it
 * and leaves the button interactable.
 */
#include "ads/reward_video_button.h"

#include "frame/ad_service.h"
#include "platform/scene/process.h"
#include "platform/ui/button.h"

using namespace platform;

void RewardVideoButton::OnEnable() {
    selfButton = GetComponent<Button>();
    restart();
}

void RewardVideoButton::OnDisable() {
    mCheck.Stop();
    if (Button* button = selfButton.Get())
        button->interactable = true;
}

void RewardVideoButton::restart() {
    // Ends the earlier poll, so two never run together.
    mCheck.Stop();
    mCheck = StartRoutine(CheckCR());
}

Routine RewardVideoButton::CheckCR() {
    if (Button* button = selfButton.Get())
        button->interactable = false;
    co_await wait::EndOfFrame{};
    while (true) {
        Process* process = GetProcess();
        if (!process || AdService::Of(*process).isRewardedReady())
            break;
        co_await wait::RealSeconds{1.0};
    }
    if (Button* button = selfButton.Get())
        button->interactable = true;
}
