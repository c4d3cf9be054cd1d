#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ad_service.h"
#include "platform/core/signal.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/ad_wrapper.h"

namespace platform {
class Process;
}

/// The game's one door to advertising: starts the ad SDK, keeps the banner up, shows rewarded videos and
/// decides when an interstitial may interrupt play. It is no scene object: one lives in each process's
/// statics and answers as that process's AdService from the moment it is installed, so its timers and
/// subscriptions survive scene reloads.
class MyAdManager final : public AdService {
public:
    /// Remote values read at every use ("interstitial-interval" also bounds the quiet start).
    static constexpr const char* kIntervalKey = "interstitial-interval";
    static constexpr const char* kPauseAfterRewardedKey = "int-pause-after-rewarded";
    /// Read once per process.
    static constexpr const char* kBlacklistKey = "interstitial-blacklist";
    static constexpr float kDefaultInterval = 120.0f;
    static constexpr float kDefaultPauseAfterRewarded = 35.0f;
    /// After a completed rate flow the last interstitial counts as this long ago.
    static constexpr float kRateFlowCredit = 60.0f;
    /// The mediation platform named in revenue events.
    static constexpr const char* kAdPlatform = "oilport-mediation";

    /// The manager of `process`, made on first use (not installed by this).
    static MyAdManager& Of(platform::Process& process);
    /// Makes the manager of `process` its AdService; call once the process exists, before its first scene.
    static MyAdManager& InstallFor(platform::Process& process);

    /// When true the "[TARN][ADS]" and "[ADRULE]" decision lines reach the log; off unless asked for.
    bool DebugMode = false;

    void Initialize() override;
    void ToggleBanner(bool show) override;
    bool isRewardedReady() override;
    void showRewarded(std::function<void(bool)> callback, std::string placement) override;
    bool showInterstitial(InterstitialPlacement placement, std::function<void()> callback = {}) override;
    void ResetInterstitialTimer(float seconds) override;

    /// Seconds between interstitials, and the quiet time after the app starts (game clock).
    float InterstitialInterval();
    float NoInterstitialPeriodAtStart() { return InterstitialInterval(); }
    /// Seconds without interstitials after a rewarded video watched to the end.
    float NoInterstitialPeriodAfterRewarded();
    /// Wall-clock seconds since the last rewarded video watched to the end; +infinity before the first.
    double TimeSinceLastRewarded() const;
    /// Wall-clock seconds since the last interstitial was shown or dismissed; +infinity before the first.
    double TimeSinceLastInterstitial() const;
    /// The placements never interrupted, read from the remote value on first use and kept.
    const std::set<std::string, std::less<>>& BlacklistedInterstitialPlacements();
    /// When the last interstitial / completed rewarded video was, wall-clock seconds; none for never.
    std::optional<double> LastInterstitialTime() const { return mLastInterstitialTime; }
    std::optional<double> LastRewardedTime() const { return mLastRewardedTime; }
    bool IsInitialized() const { return mIsInitialized; }
    /// The placement of the latest rewarded request.
    const std::string& PlacementString() const { return mPlacementString; }

    /// The placement's name, as the blacklist and the events spell it.
    static std::string_view PlacementName(InterstitialPlacement placement);

private:
    float RemoteDuration(const char* key, float fallback, bool& warned);
    double WallNow() const;
    void Debug(std::string line) const;
    void Subscribe();
    void OnSdkInitialized(const std::string& configuration);
    void OnRewardedResult(platform::RewardedResult result);
    void OnInterstitialShownOrDismissed();
    void OnRevenuePaid(const platform::AdRevenue& revenue);
    void SkipInterstitial(std::function<void()>& callback);

    platform::Process* mProcess = nullptr;
    bool mIsInitialized = false;
    bool mSubscribed = false;
    bool mBannerLoaded = false;
    bool mBannerWanted = false;
    std::optional<double> mLastInterstitialTime;
    std::optional<double> mLastRewardedTime;
    bool mRewardedPending = false;
    std::function<void(bool)> mLastRewardedCallback;
    std::function<void()> mLastInterstitialCallback;
    std::optional<std::set<std::string, std::less<>>> mBlacklistedPlacements;
    std::string mPlacementString = "default";
    bool mWarnedInterval = false;
    bool mWarnedPause = false;
    std::vector<platform::ScopedConnection> mConnections;
};
