/*
 * Puts the ad SDK behind the AdService calls and decides which requests may show an ad. Initialize
 * subscribes to the SDK's signals and then starts it; until OnSdkInitialized runs, rewarded and
 * interstitial requests are refused. A request parks its callback in a member, and the SDK's later
 * signal or result takes it out and runs it. Those answers also stamp the wall-clock times that
 * showInterstitial compares with its limits.
 */
#include "ads/my_ad_manager.h"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "ads/rate_us.h"
#include "frame/analytics.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/services/crash_reporting.h"
#include "platform/services/outside_services.h"
#include "platform/services/remote_config.h"

using namespace platform;

namespace {

// Infinity is greater than any finite limit, so an ad that has not been seen yet holds nothing
// back.
constexpr double kNever = std::numeric_limits<double>::infinity();

/// The banner sits on opaque white.
constexpr const char* kBannerBackground = "#FFFFFF";

// The SDK key and the ad units come with the ad account, so they are build settings (never logged).
constexpr const char* kSdkKey = OILPORT_AD_SDK_KEY;
constexpr const char* kBannerAdUnit = OILPORT_BANNER_AD_UNIT;
constexpr const char* kInterstitialAdUnit = OILPORT_INTERSTITIAL_AD_UNIT;
constexpr const char* kRewardedAdUnit = OILPORT_REWARDED_AD_UNIT;

/// Whether the remote value under `key` is a number at all (another kind reads as the default quietly).
bool IsNumber(const RemoteConfig& remote, std::string_view key) {
    // The check is on the stored type, so a text value such as "90" does not count as a number.
    const auto found = remote.Values().find(key);
    return found != remote.Values().end() &&
           (std::holds_alternative<int64_t>(found->second) || std::holds_alternative<double>(found->second));
}

}  // namespace

MyAdManager& MyAdManager::Of(Process& process) {
    MyAdManager& manager = process.Statics<MyAdManager>();
    // Set on every call, so a manager reached through here has its process before any other method
    // runs.
    manager.mProcess = &process;
    return manager;
}

MyAdManager& MyAdManager::InstallFor(Process& process) {
    MyAdManager& manager = Of(process);
    AdService::Install(process, &manager);
    return manager;
}

std::string_view MyAdManager::PlacementName(InterstitialPlacement placement) {
    switch (placement) {
        case InterstitialPlacement::Default:
            return "Default";
        case InterstitialPlacement::Construction:
            return "Construction";
        case InterstitialPlacement::ResourceTake:
            return "ResourceTake";
        case InterstitialPlacement::ResourceGive:
            return "ResourceGive";
        case InterstitialPlacement::MoneyTake:
            return "MoneyTake";
        case InterstitialPlacement::UIClose:
            return "UIClose";
        case InterstitialPlacement::Upgrade:
            return "Upgrade";
        case InterstitialPlacement::OilDrill:
            return "OilDrill";
        case InterstitialPlacement::ForkliftEnterExit:
            return "ForkliftEnterExit";
    }
    // A value outside the cases above gets the default name, so the blacklist lookup and the event
    // have a name to use.
    return "Default";
}

double MyAdManager::WallNow() const {
    return mProcess ? mProcess->GetWorld().GetClock().WallNow() : 0.0;
}

// Callers format the line before this test, so its arguments are evaluated even when DebugMode is
// off.
void MyAdManager::Debug(std::string line) const {
    if (DebugMode && mProcess)
        mProcess->GetLog().Info(std::move(line));
}

// Returns the remote value if it is finite and at least 0, otherwise the fallback. With a fallback
// of 120, a remote 90 gives 90, 0 gives 0, a missing key gives 120 quietly, and -5 gives 120 with
// one warning. Each key has its own `warned` flag.
float MyAdManager::RemoteDuration(const char* key, float fallback, bool& warned) {
    if (!mProcess)
        return fallback;
    const RemoteConfig& remote = mProcess->Remote();
    // A number beyond the float range reads as the default too, but it was meant, so it is reported.
    const float value = remote.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    // The NaN passed as default comes back for a missing key or a value of another kind, and both
    // stay quiet. A NaN for a key that does hold a number means the number could not be read as a
    // float, so it goes on to the warning.
    if (!remote.Has(key) || (std::isnan(value) && !IsNumber(remote, key)))
        return fallback;
    // A negative or endless limit would put an interstitial at every break, or none at all.
    if (!warned) {
        // The durations are read again at each interstitial request, so without this flag one bad
        // value would fill the log.
        warned = true;
        mProcess->GetLog().Warning(
            fmt::format("[TARN][ADS] Remote value '{}' = {} is not a duration of 0 s or more; using {} s",
                        key, value, fallback));
    }
    return fallback;
}

float MyAdManager::InterstitialInterval() {
    return RemoteDuration(kIntervalKey, kDefaultInterval, mWarnedInterval);
}

float MyAdManager::NoInterstitialPeriodAfterRewarded() {
    return RemoteDuration(kPauseAfterRewardedKey, kDefaultPauseAfterRewarded, mWarnedPause);
}

double MyAdManager::TimeSinceLastRewarded() const {
    return mLastRewardedTime ? WallNow() - *mLastRewardedTime : kNever;
}

double MyAdManager::TimeSinceLastInterstitial() const {
    return mLastInterstitialTime ? WallNow() - *mLastInterstitialTime : kNever;
}

// The set is built once and then kept, so a remote value that changes later has no effect in this
// process. Repeated names collapse into one entry.
const std::set<std::string, std::less<>>& MyAdManager::BlacklistedInterstitialPlacements() {
    if (!mBlacklistedPlacements) {
        mBlacklistedPlacements.emplace();
        const std::string text = mProcess ? mProcess->Remote().GetString(kBlacklistKey, "") : std::string();
        // Pieces are kept as written, blanks and empty ones included: "A, B" blocks "A" and " B".
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            // For "A,B" the first pass takes one character from 0 and moves start to 2. The second
            // finds no comma, and npos - 2 is a count far past the end, which substr cuts to the
            // rest of the text.
            mBlacklistedPlacements->insert(text.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    return *mBlacklistedPlacements;
}

// Needs mProcess, and must run once, since a second run would deliver every signal twice. The
// lambdas hold `this`; their connections sit in mConnections, the last member declared, so they
// are dropped before the other members are destroyed.
void MyAdManager::Subscribe() {
    OutsideServices& services = mProcess->Services();
    AdWrapper& ads = services.ads;
    AdMediation& mediation = services.mediation;
    mConnections.emplace_back(
        ads.OnSdkInitialized().Connect([this](const std::string& config) { OnSdkInitialized(config); }));
    mConnections.emplace_back(
        ads.OnInterstitialDismissed().Connect([this] { OnInterstitialShownOrDismissed(); }));
    // Shown and dismissed share a handler: the first to arrive answers the requester, and the
    // later one moves the timer on, so the interval counts from the closing of the ad.
    mConnections.emplace_back(
        ads.OnInterstitialShown().Connect([this] { OnInterstitialShownOrDismissed(); }));
    mConnections.emplace_back(mediation.OnRewardedRevenuePaid().Connect(
        [this](const AdRevenue& revenue) { OnRevenuePaid(revenue); }));
    mConnections.emplace_back(
        ads.OnRewardedLoaded().Connect([this] { mRewardedVideoAvailabilityChanged.Emit(true); }));
    mConnections.emplace_back(ads.OnRewardedFailed().Connect(
        [this](const std::string&, const std::string&) { mRewardedVideoAvailabilityChanged.Emit(false); }));
    mConnections.emplace_back(mediation.OnInterstitialRevenuePaid().Connect(
        [this](const AdRevenue& revenue) { OnRevenuePaid(revenue); }));
    mConnections.emplace_back(mediation.OnBannerClicked().Connect([this](const std::string&) {
        if (mProcess)
            Analytics::LogEvent(*mProcess, "banner_ad_tapped");
    }));
    mConnections.emplace_back(mediation.OnBannerRevenuePaid().Connect(
        [this](const AdRevenue& revenue) { OnRevenuePaid(revenue); }));
}

void MyAdManager::Initialize() {
    if (!mProcess)
        return;
    // Each new game scene calls this again. The SDK is started and listened to once per process, so a
    // later call finds it up: it reports ready at once instead of waiting for a second start that the
    // wrapper never announces, and every notification still reaches the game once.
    const bool wasReady = mIsInitialized;
    if (!mSubscribed) {
        mSubscribed = true;
        mIsInitialized = false;
        // Subscribing comes before the start, so a ready signal sent from inside ads.Initialize is
        // not missed.
        Subscribe();
        AdWrapper& ads = mProcess->Services().ads;
        ads.SetBannerBackgroundColour(kBannerBackground);
        ads.Initialize(kSdkKey, {std::string(kRewardedAdUnit)}, {std::string(kBannerAdUnit)},
                       {std::string(kInterstitialAdUnit)}, false);
    }
    const float interval = InterstitialInterval();
    // This call also fills the cached blacklist, so remote values should have arrived before the
    // first Initialize if they are to count.
    const size_t blacklisted = BlacklistedInterstitialPlacements().size();
    mProcess->GetLog().Info(
        fmt::format("[TARN][ADS] Ads initialized, Interstitial interval: {}, Blacklisted placements: {}",
                    interval, blacklisted));
    // wasReady was read before the start. If the SDK comes up during this very call,
    // OnSdkInitialized has already emitted, and the old false prevents a second emission.
    if (wasReady)
        mInitialized.Emit();
}

void MyAdManager::OnSdkInitialized(const std::string& configuration) {
    // Set before the signal goes out, so a listener may request an ad from inside its handler.
    mIsInitialized = true;
    mInitialized.Emit();
    mProcess->Services().ads.LoadBanner();
    mBannerLoaded = true;
    // The listeners above asked for the banner before it existed; it goes up now that it does.
    if (mBannerWanted)
        mProcess->Services().ads.ShowBanner();
    mProcess->GetLog().Info("[MyAdManager] Sdk initialized. Config: " + configuration);
}

void MyAdManager::ToggleBanner(bool show) {
    if (!mProcess)
        return;
    // The wish is kept even when there is no banner yet; OnSdkInitialized reads it once the banner
    // is loaded. The latest call wins.
    mBannerWanted = show;
    if (!mBannerLoaded)
        return;
    if (show)
        mProcess->Services().ads.ShowBanner();
    else
        mProcess->Services().ads.HideBanner();
}

bool MyAdManager::isRewardedReady() {
    return mIsInitialized && mProcess && mProcess->Services().ads.IsRewardedAvailable();
}

void MyAdManager::showRewarded(std::function<void(bool)> callback, std::string placement) {
    // Kept so that OnRewardedResult can name the closing event. For "construction" the pair is
    // "rw_construction_impression" and, after a full watch, "rw_construction_completed".
    mPlacementString = placement;
    if (mProcess)
        Analytics::LogEvent(*mProcess, "rw_" + placement + "_impression");
    if (!mIsInitialized || !mProcess) {
        if (callback)
            callback(false);
        return;
    }
    // A newer request takes the answer over; the earlier requester is never called.
    mLastRewardedCallback = std::move(callback);
    // Raised before ShowRewarded, because a result that arrives inside that call would otherwise
    // be ignored.
    mRewardedPending = true;
    AdWrapper& ads = mProcess->Services().ads;
    if (ads.IsRewardedAvailable()) {
        ads.ShowRewarded(placement, [this](RewardedResult result) { OnRewardedResult(result); });
        return;
    }
    mRewardedPending = false;
    // The member is emptied before the call, so the requester may ask again from its callback
    // without losing the new one.
    std::function<void(bool)> requester = std::exchange(mLastRewardedCallback, {});
    if (requester)
        requester(false);
}

void MyAdManager::OnRewardedResult(RewardedResult result) {
    // A result nobody waits for (a repeat, or one after the request was answered) changes nothing.
    if (!mRewardedPending)
        return;
    mRewardedPending = false;
    // Taken out before the call, so a request made from inside the callback keeps its own.
    std::function<void(bool)> requester = std::exchange(mLastRewardedCallback, {});
    const char* suffix = "_failed";
    bool watched = false;
    switch (result) {
        case RewardedResult::Failed:
            suffix = "_failed";
            break;
        case RewardedResult::Skipped:
            suffix = "_skipped";
            break;
        case RewardedResult::Finished:
            suffix = "_completed";
            watched = true;
            // Only a finished video starts the pause for interstitials; a skipped or failed one
            // leaves the timer alone.
            mLastRewardedTime = WallNow();
            mRewardedVideoRewarded.Emit();
            break;
    }
    mRewardedVideoClosed.Emit(watched);
    if (requester)
        requester(watched);
    if (mProcess)
        Analytics::LogEvent(*mProcess, "rw_" + mPlacementString + suffix);
    // The video has been used up. Listeners hear true again when the loaded signal wired in
    // Subscribe fires.
    mRewardedVideoAvailabilityChanged.Emit(false);
}

// Runs the callback inside the caller's own call, so a game step that waits for the ad goes on at
// once when there is none.
void MyAdManager::SkipInterstitial(std::function<void()>& callback) {
    Debug("[ADRULE] Skipping interstitial.");
    if (callback)
        callback();
}

// True means the ad was handed to the wrapper and the callback runs on its shown or dismissed
// signal. False means the callback, if there is one, has already run. The checks go from SDK state
// to blacklist and time limits, then the rate flow, and last whether an ad is ready.
bool MyAdManager::showInterstitial(InterstitialPlacement placement, std::function<void()> callback) {
    if (!mIsInitialized || !mProcess) {
        SkipInterstitial(callback);
        return false;
    }
    const double sinceRewarded = TimeSinceLastRewarded();
    const double sinceInterstitial = TimeSinceLastInterstitial();
    // This limit uses the game clock, while the two above use the wall clock. With the default
    // interval of 120, a break at 120 s is refused and one at 121 s passes; a rewarded video 35 s
    // ago still blocks.
    const double sinceStart = mProcess->GetWorld().GetClock().Time();
    const float pause = NoInterstitialPeriodAfterRewarded();
    const float interval = InterstitialInterval();
    const std::string_view name = PlacementName(placement);
    const bool blacklisted = BlacklistedInterstitialPlacements().contains(name);
    Debug(fmt::format("[TARN][ADS] Time Since Rewarded: {}/{}", sinceRewarded, pause));
    Debug(fmt::format("[TARN][ADS] Time Since Interstitial: {}/{}", sinceInterstitial, interval));
    Debug(fmt::format("[TARN][ADS] Time Since Start: {}/{}", sinceStart, interval));
    Debug(fmt::format("[TARN][ADS] Blacklisted: {} {}", name, blacklisted ? "True" : "False"));

    // Every limit is strict: a break exactly at the limit is still too early.
    if (blacklisted || !(sinceStart > interval) || !(sinceInterstitial > interval) ||
        !(sinceRewarded > pause)) {
        SkipInterstitial(callback);
        return false;
    }

    if (!RateUs::UserRated(*mProcess)) {
        Debug("[ADRULE] User did not rate yet. Triggering the rate flow");
        // The flow ends frames later, so the lambda holds the process and looks the service up
        // again then. Until UserRated is true, each break that passes the limits ends here without
        // an ad, whether or not a flow could start.
        Process* process = mProcess;
        RateUs::TriggerRateUs(*process,
                              [process] { AdService::Of(*process).ResetInterstitialTimer(kRateFlowCredit); });
        SkipInterstitial(callback);
        return false;
    }

    AdWrapper& ads = mProcess->Services().ads;
    // The wrapper's answer decides; the mediation's own readiness below goes only into the debug
    // line.
    const bool ready = ads.IsInterstitialReady();
    Debug(fmt::format("[ADRULE] Available: {}", ready ? "True" : "False"));
    Debug(fmt::format(
        "[ADRULE] Mediation ready for {}: {}", kInterstitialAdUnit,
        mProcess->Services().mediation.IsInterstitialReady(kInterstitialAdUnit) ? "True" : "False"));
    if (!ready) {
        SkipInterstitial(callback);
        return false;
    }
    // Stored before the show call, since the shown signal takes it from here and may fire during
    // that call.
    mLastInterstitialCallback = std::move(callback);
    Debug("[ADRULE] Showing interstitial!");
    Analytics::LogEvent(*mProcess, fmt::format("int_{}_complete", name));
    ads.ShowInterstitial(name);
    return true;
}

void MyAdManager::OnInterstitialShownOrDismissed() {
    if (!mProcess)
        return;
    mProcess->GetLog().Info("[ADRULE] INTERSTITIAL Time SET");
    mLastInterstitialTime = WallNow();
    // Emptied on the first signal, so the second one finds no requester and the callback runs
    // once.
    std::function<void()> requester = std::exchange(mLastInterstitialCallback, {});
    if (requester)
        requester();
}

void MyAdManager::ResetInterstitialTimer(float seconds) {
    // The stamp is put in the past. With 60 s of credit and an interval of 120 s, the next
    // interstitial has to wait a little over 60 s more.
    mLastInterstitialTime = WallNow() - static_cast<double>(seconds);
}

// Rewarded, interstitial and banner revenue all arrive here; "ad_format" and "ad_unit_name" tell
// them apart. Both events below carry the same parameters.
void MyAdManager::OnRevenuePaid(const AdRevenue& revenue) {
    if (!mProcess)
        return;
    mProcess->GetLog().Info("[TARN][ADS] Impression!");
    const std::vector<CrashParam> params = {
        {"ad_platform", std::string(kAdPlatform)}, {"ad_source", revenue.network},
        {"ad_unit_name", revenue.adUnit},          {"ad_format", revenue.format},
        {"currency", std::string("USD")},          {"value", revenue.revenueUsd},
    };
    // Straight to the crash service, ready or not: revenue is reported as it is paid.
    CrashReporting& crash = mProcess->Services().crash;
    crash.LogEvent("ad_impression", params);
    crash.LogEvent("custom_ad_impression", params);
}
