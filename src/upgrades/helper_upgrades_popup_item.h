#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"
#include "upgrades/upgrades_popup_item.h"

namespace platform {
class Image;
}

/// A worker's row: a star per level, and a green button that sells the level for a rewarded video.
class HelperUpgradesPopupItem : public UpgradesPopupItem {
public:
    std::vector<platform::Ref<platform::Image>> stars;

    /// Seconds between two asks whether a rewarded video is ready.
    static constexpr double kAdPollSeconds = 1.0;
    /// The rewarded placement of a worker upgrade.
    static constexpr const char* kPlacement = "helper";

    /// The base state, the stars, and a green button held until a video is ready.
    void Refresh() override;
    /// Shows a rewarded video; a watched one takes the reward price and raises the level.
    void onGreenRewardedButtonClick() override;

    /// Holds the green button non-interactable until a rewarded video is ready, asking every kAdPollSeconds.
    platform::Routine WaitForRewardedAdReady();
};
