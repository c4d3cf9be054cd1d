#pragma once

#include "platform/scene/component.h"

/// The pad beside the forklift: the player stepping on opens the upgrade popup, stepping off closes it.
class FrokliftPopupInteractor : public platform::Component {
public:
    bool canOpen = true;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
