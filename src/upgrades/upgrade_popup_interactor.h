#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

class Upgrader;
class UpgradesPopup;

/// The upgrade pad: the player stepping on opens the popup of the nearest upgrader above, stepping off
/// closes it.
class UpgradePopupInteractor : public platform::Component {
public:
    /// The path of the popup template to open.
    std::string resourcePath;
    /// A disabled pad never opens anything.
    bool disable = false;
    platform::Ref<Upgrader> upgrader;
    bool canOpen = true;

    /// Finds the upgrader once the first frame is over, when every upgrader has started.
    void OnFirstEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    platform::Routine FindUpgraderCR();

    // The popup this pad opened: leaving closes only that one, never another pad's.
    platform::Ref<UpgradesPopup> mOpened;
};
