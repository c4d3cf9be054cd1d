#pragma once

#include "platform/core/signal.h"

/// What the game frame needs of the ad manager: start it, hear when it is ready, switch the banner. The
/// default in force until the ad manager installs itself does nothing and never reports ready, so the frame
/// runs the same with or without ads.
class AdService {
public:
    AdService() = default;
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    /// Starts the ad SDKs. `Initialized` fires once they are ready, possibly inside this call.
    virtual void Initialize() {}
    /// Shows or hides the banner.
    virtual void ToggleBanner(bool show) { static_cast<void>(show); }
    /// Fires once the ads are ready. Handlers may call ToggleBanner; subscribers hold a ScopedConnection.
    platform::Signal<>& Initialized() { return mInitialized; }

    /// The service of the running process: the one installed, else the do-nothing default.
    static AdService& Current();
    /// Makes `service` the running process's ad service (not owned: it must stay alive until it is
    /// uninstalled with null or the process ends). Without a process it does nothing.
    static void Install(AdService* service);

protected:
    platform::Signal<> mInitialized;
};
