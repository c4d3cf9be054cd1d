#pragma once

#include <string>
#include <string_view>

#include "platform/core/signal.h"

namespace platform {

/// What one shown ad earned, as the mediation SDK reports it.
struct AdRevenue {
    /// The ad network that filled the impression.
    std::string network;
    std::string adUnit;
    /// "rewarded", "interstitial" or "banner".
    std::string format;
    /// In US dollars.
    double revenueUsd = 0;
};

/// The ad mediation SDK under the wrapper: revenue and click notifications and a readiness diagnostic.
/// Notifications arrive on the main thread, like the wrapper's, and allow several subscriptions.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    /// Whether the interstitial of that ad unit is loaded; for diagnostics only.
    virtual bool IsInterstitialReady(std::string_view adUnit) = 0;

    /// What a shown rewarded video earned.
    Signal<const AdRevenue&>& OnRewardedRevenuePaid() { return mRewardedRevenuePaid; }
    /// What a shown interstitial earned.
    Signal<const AdRevenue&>& OnInterstitialRevenuePaid() { return mInterstitialRevenuePaid; }
    /// What a banner impression earned.
    Signal<const AdRevenue&>& OnBannerRevenuePaid() { return mBannerRevenuePaid; }
    /// The banner was tapped (its ad unit).
    Signal<const std::string&>& OnBannerClicked() { return mBannerClicked; }

protected:
    Signal<const AdRevenue&> mRewardedRevenuePaid;
    Signal<const AdRevenue&> mInterstitialRevenuePaid;
    Signal<const AdRevenue&> mBannerRevenuePaid;
    Signal<const std::string&> mBannerClicked;
};

}  // namespace platform
