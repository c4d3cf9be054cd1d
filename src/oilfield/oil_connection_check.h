#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class GameObject;
class Process;
}  // namespace platform

/// Reveals further parts of the level once the first hose has been plugged into the tank.
class OilConnectionCheck : public platform::Component {
public:
    static constexpr const char* kConnectionMadeKey = "IsConnectionMade";

    /// Level parts revealed by the first connection.
    std::vector<platform::Ref<platform::GameObject>> dependentObjects;

    /// Whether the first hose has been plugged in, in this game (per process).
    static bool isCompleted(platform::Process& process);
    /// Marks the first connection made, for the whole game.
    static void Complete(platform::Process& process);

    /// Reveals at once when done, else checks once a second.
    void OnFirstEnable() override;

private:
    platform::Routine WaitForConnectionCR();
    void Reveal(bool visit);
};
