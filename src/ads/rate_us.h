#pragma once

#include <functional>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Process;
}

/// Asks the player, once, to rate the game through the store's review prompt. The ad manager triggers it
/// in place of an interstitial until a review flow has completed; completion is stored as "user-rated".
class RateUs : public platform::Component {
public:
    static constexpr const char* kUserRatedKey = "user-rated";

    /// Whether a review flow has completed on this install.
    static bool UserRated(platform::Process& process);
    /// Starts the review flow on the scene's RateUs and returns true at once; false without one. `callback`
    /// runs only once a flow completes. While a flow runs no second one starts (the answer is still true),
    /// so a prompt that never answers cannot pile flows up.
    static bool TriggerRateUs(platform::Process& process, std::function<void()> callback = {});

    void OnCreate() override;
    void OnDestroy() override;

    /// The review flow, over several frames.
    platform::Routine RateFlow(std::function<void()> callback);

private:
    platform::RoutineHandle mFlow;
};
