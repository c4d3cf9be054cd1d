#pragma once

#include "platform/core/signal.h"

namespace platform {
class GameObject;
class Process;
}  // namespace platform

/// What gameplay needs of the camera focus manager: ask for a camera visit to a newly unlocked area, and
/// hear when a camera flight starts and ends (the player's joystick is closed meanwhile). The default in
/// force until the manager installs itself visits nothing and never flies, so the game plays the same
/// without it.
class CameraFocusService {
public:
    CameraFocusService() = default;
    virtual ~CameraFocusService() = default;
    CameraFocusService(const CameraFocusService&) = delete;
    CameraFocusService& operator=(const CameraFocusService&) = delete;

    /// Queues a visit to `area`; the caller does not wait for it.
    virtual void AddUnlockedArea(platform::GameObject& area) { static_cast<void>(area); }
    /// The same for an area that may be none, which is ignored.
    void AddUnlockedArea(platform::GameObject* area) {
        if (area)
            AddUnlockedArea(*area);
    }
    /// How long each visit holds at its area, seconds (game time). Other facilities change it before
    /// queueing their visits; the do-nothing default only remembers it.
    virtual float WaitDuration() const { return mWaitDuration; }
    virtual void SetWaitDuration(float seconds) { mWaitDuration = seconds; }
    /// Fires when a camera flight starts. Subscribers hold a ScopedConnection.
    platform::Signal<>& OnTransitionStarted() { return mTransitionStarted; }
    /// Fires when a camera flight has ended.
    platform::Signal<>& OnTransitionFinished() { return mTransitionFinished; }

    /// The service of `process`: the one installed, else the do-nothing default.
    static CameraFocusService& Of(platform::Process& process);
    /// Makes `service` the service of `process` (not owned: it must stay alive until it is uninstalled
    /// with null or the process ends).
    static void Install(platform::Process& process, CameraFocusService* service);

protected:
    platform::Signal<> mTransitionStarted;
    platform::Signal<> mTransitionFinished;
    float mWaitDuration = 1.0f;
};
