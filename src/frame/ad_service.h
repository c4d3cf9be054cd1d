#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/signal.h"

namespace platform {
class Process;
}

/// Where an interstitial is requested from; the names are the placement texts of the ad rules.
enum class InterstitialPlacement : int32_t {
    Default = 0,
    Construction = 1,
    ResourceTake = 2,
    ResourceGive = 3,
    MoneyTake = 4,
    UIClose = 5,
    Upgrade = 6,
    OilDrill = 7,
    ForkliftEnterExit = 8,
};

/// What gameplay needs of the ad manager: start it, hear when it is ready, switch the banner, ask for an
/// interstitial at a natural break, show a rewarded video. The default in force until the ad manager installs
/// itself does nothing and never reports ready, so the game runs the same with or without ads.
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
    /// Asks for an interstitial at `placement`; the caller does not wait for the outcome. True when one is
    /// shown. `callback`, when given, runs once the interstitial is on screen, or at once inside the call
    /// when none is shown (the default never shows one).
    virtual bool showInterstitial(InterstitialPlacement placement, std::function<void()> callback = {}) {
        static_cast<void>(placement);
        if (callback)
            callback();
        return false;
    }
    /// Counts the last interstitial as `seconds` ago (wall clock); the default has no timer.
    virtual void ResetInterstitialTimer(float seconds) { static_cast<void>(seconds); }
    /// Whether a rewarded video could be shown now.
    virtual bool isRewardedReady() { return false; }
    /// Shows a rewarded video for `placement`; `callback` gets true only for a video watched to the end. It
    /// may be answered at once, inside this call, or frames later: put your state in order before asking,
    /// and capture handles and plain values only. The default answers false at once.
    virtual void showRewarded(std::function<void(bool)> callback, std::string placement) {
        static_cast<void>(placement);
        if (callback)
            callback(false);
    }
    /// Fires once the ads are ready. Handlers may call ToggleBanner; subscribers hold a ScopedConnection.
    platform::Signal<>& Initialized() { return mInitialized; }
    /// Fires when a rewarded video was watched to the end, before its requester hears of it.
    platform::Signal<>& RewardedVideoRewarded() { return mRewardedVideoRewarded; }
    /// Fires at every end of a shown rewarded video (true when watched to the end), before the requester.
    platform::Signal<bool>& RewardedVideoClosed() { return mRewardedVideoClosed; }
    /// Fires true when a rewarded video has loaded, false when one failed to load and after every result.
    platform::Signal<bool>& RewardedVideoAvailabilityChanged() { return mRewardedVideoAvailabilityChanged; }

    /// The service of `process`: the one installed, else the do-nothing default.
    static AdService& Of(platform::Process& process);
    /// Makes `service` the service of `process` (not owned: it must stay alive until it is uninstalled
    /// with null or the process ends).
    static void Install(platform::Process& process, AdService* service);

protected:
    platform::Signal<> mInitialized;
    platform::Signal<> mRewardedVideoRewarded;
    platform::Signal<bool> mRewardedVideoClosed;
    platform::Signal<bool> mRewardedVideoAvailabilityChanged;
};
