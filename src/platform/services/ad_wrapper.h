#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"

namespace platform {

/// How a rewarded video ended, as the ad SDK reports it.
enum class RewardedResult { Failed, Skipped, Finished };

/// "failed", "skipped" or "finished".
std::string_view RewardedResultName(RewardedResult result);

/// The ad wrapper SDK: rewarded videos, interstitials and the banner. Every notification and every result
/// arrives on the main thread, in the main-thread phase of some frame, and runs game code there. Handlers
/// may subscribe more than once (the ad manager subscribes again at each Initialize after a scene reload)
/// and then run once per subscription; hold the connection to stop.
class AdWrapper {
public:
    /// Answers one ShowRewarded, at most once, possibly many frames later and after its requester is gone:
    /// capture checked handles and plain values (the reward amount), never raw pointers to the requester.
    using RewardedCallback = std::function<void(RewardedResult)>;

    virtual ~AdWrapper() = default;

    /// Starts the SDK with the app's key and ad unit ids; OnSdkInitialized follows. Every call answers.
    virtual void Initialize(std::string_view sdkKey, const std::vector<std::string>& rewardedUnits,
                            const std::vector<std::string>& bannerUnits,
                            const std::vector<std::string>& interstitialUnits, bool debug) = 0;

    /// True when a rewarded video is loaded and can be shown now.
    virtual bool IsRewardedAvailable() = 0;
    /// Shows a rewarded video for `placement` and answers through `onResult`. There is one result slot:
    /// a new request replaces the waiting one, whose callback is then never called.
    virtual void ShowRewarded(std::string_view placement, RewardedCallback onResult) = 0;

    /// True when an interstitial is loaded.
    virtual bool IsInterstitialReady() = 0;
    /// Shows an interstitial; OnInterstitialShown and then OnInterstitialDismissed follow, both.
    virtual void ShowInterstitial(std::string_view placement) = 0;

    /// The banner's background colour as "#RRGGBB" or "#RRGGBBAA".
    virtual void SetBannerBackgroundColour(std::string_view colour) = 0;
    /// Loads the banner of the first banner unit; it shows only once loaded.
    virtual void LoadBanner() = 0;
    /// Puts the loaded banner on screen.
    virtual void ShowBanner() = 0;
    /// Takes the banner off screen; it stays loaded.
    virtual void HideBanner() = 0;

    /// The SDK is up (its configuration text).
    Signal<const std::string&>& OnSdkInitialized() { return mSdkInitialized; }
    /// A rewarded video finished loading.
    Signal<>& OnRewardedLoaded() { return mRewardedLoaded; }
    /// A rewarded video failed to load (ad unit, error text).
    Signal<const std::string&, const std::string&>& OnRewardedFailed() { return mRewardedFailed; }
    /// A rewarded video went on screen.
    Signal<>& OnRewardedShown() { return mRewardedShown; }
    /// An interstitial went on screen.
    Signal<>& OnInterstitialShown() { return mInterstitialShown; }
    /// The player closed the interstitial.
    Signal<>& OnInterstitialDismissed() { return mInterstitialDismissed; }
    /// The banner was tapped.
    Signal<>& OnBannerClicked() { return mBannerClicked; }

protected:
    Signal<const std::string&> mSdkInitialized;
    Signal<> mRewardedLoaded;
    Signal<const std::string&, const std::string&> mRewardedFailed;
    Signal<> mRewardedShown;
    Signal<> mInterstitialShown;
    Signal<> mInterstitialDismissed;
    Signal<> mBannerClicked;
};

}  // namespace platform
