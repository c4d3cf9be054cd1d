#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Button;
}

/// Keeps a button that starts a rewarded video non-interactable until a video is ready, asking once per
/// real second.
class RewardVideoButton : public platform::Component {
public:
    /// The button on the same object, taken when enabled.
    platform::Ref<platform::Button> selfButton;

    /// Stops a running check and starts a new one.
    void restart();

    void OnEnable() override;
    /// The button takes taps again.
    void OnDisable() override;

private:
    platform::Routine CheckCR();

    platform::RoutineHandle mCheck;
};
