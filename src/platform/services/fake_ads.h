#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_mediation.h"
#include "platform/services/ad_wrapper.h"
#include "platform/services/answer_timing.h"
#include "platform/services/detail/answer_channel.h"
#include "platform/services/rewarded_outcome.h"
#include "platform/services/service_context.h"
#include "platform/services/service_event.h"

namespace platform {

/// The kinds of ad the mediation SDK pays for.
enum class AdFormat { Rewarded, Interstitial, Banner };

/// "rewarded", "interstitial" or "banner", as revenue reports name the format.
std::string_view AdFormatName(AdFormat format);

/// How the fake ad SDK behaves when a test or script says nothing else. The defaults are a healthy SDK:
/// it initialises, a rewarded video is always loaded and watched to the end, interstitials are ready.
struct AdScript {
    /// The configuration text of the initialised notification.
    std::string configuration = "{\"testMode\": true}";
    AnswerTiming initializeTiming;
    /// Whether a rewarded video is loaded, unless a scripted outcome says otherwise.
    bool rewardedAvailable = true;
    /// How a shown video ends when no scripted outcome is queued.
    RewardedResult rewardedResult = RewardedResult::Finished;
    /// When the video goes on screen (the shown notification and its revenue).
    AnswerTiming rewardedShownTiming;
    /// When the result arrives, counted from the request.
    AnswerTiming rewardedResultTiming;
    bool interstitialReady = true;
    AnswerTiming interstitialShownTiming;
    AnswerTiming interstitialDismissedTiming;
    /// Paid for each impression, with its shown notification; none pays nothing.
    std::optional<double> revenueUsd = 0.002;
    /// The network named in revenue reports.
    std::string network = "TestNetwork";
};

class FakeAds;

/// The mediation half of the fake ad SDK; FakeAds pays revenue through it.
class FakeAdMediation final : public AdMediation {
public:
    explicit FakeAdMediation(const FakeAds& ads) : mAds(ads) {}

    /// True when interstitials are ready and `adUnit` is one of those the wrapper was initialised with.
    bool IsInterstitialReady(std::string_view adUnit) override;

    /// Delivers a revenue report to the subscribers of its format. Main thread.
    void EmitRevenue(AdFormat format, const AdRevenue& revenue);
    /// Delivers a banner click. Main thread.
    void EmitBannerClicked(const std::string& adUnit) { mBannerClicked.Emit(adUnit); }

private:
    const FakeAds& mAds;
};

/// A scriptable ad SDK (wrapper and mediation) for tests and headless runs. Every call is recorded as an
/// "ads" service event; every notification and result goes through the main-thread queue as the script's
/// timings say. Rewarded videos end as the process's scripted outcomes say (one per video, oldest first),
/// else as AdScript says. Each request gets at most one result, and only while it is the one waiting in
/// the slot: results of replaced or answered requests are dropped. Videos and interstitials do not wait
/// for Initialize, so a test of one popup need not start the SDK.
class FakeAds final : public AdWrapper {
public:
    explicit FakeAds(const ServiceContext& context);

    void Initialize(std::string_view sdkKey, const std::vector<std::string>& rewardedUnits,
                    const std::vector<std::string>& bannerUnits,
                    const std::vector<std::string>& interstitialUnits, bool debug) override;
    /// False for the rest of the frame once the next scripted outcome is "unavailable" (that outcome is
    /// then used up), else as scripted.
    bool IsRewardedAvailable() override;
    void ShowRewarded(std::string_view placement, RewardedCallback onResult) override;
    bool IsInterstitialReady() override { return mScript.interstitialReady; }
    void ShowInterstitial(std::string_view placement) override;
    void SetBannerBackgroundColour(std::string_view colour) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;

    /// What the fake does next; change freely between calls.
    AdScript& Script() { return mScript; }
    const AdScript& Script() const { return mScript; }
    FakeAdMediation& Mediation() { return mMediation; }

    /// Initialize calls so far.
    int InitializeCount() const { return mInitializeCount; }
    /// The ad units of the latest Initialize.
    const std::vector<std::string>& RewardedUnits() const { return mRewardedUnits; }
    const std::vector<std::string>& BannerUnits() const { return mBannerUnits; }
    const std::vector<std::string>& InterstitialUnits() const { return mInterstitialUnits; }
    /// ShowRewarded calls so far.
    int RewardedRequests() const { return static_cast<int>(mLastRequest); }
    /// True while some request waits for its result.
    bool RewardedPending() const { return mSlot.request != 0; }
    /// Interstitials that went on screen.
    int InterstitialsShown() const { return mInterstitialsShown; }
    bool BannerLoaded() const { return mBannerLoaded; }
    bool BannerVisible() const { return mBannerVisible; }
    /// The last valid background colour set; empty before one was.
    const std::string& BannerColour() const { return mBannerColour; }

    // Notifications the SDK sends unasked, through the queue as `timing` says.
    void FireSdkInitialized(std::string configuration, AnswerTiming timing = {});
    void FireRewardedLoaded(AnswerTiming timing = {});
    void FireRewardedFailed(std::string adUnit, std::string error, AnswerTiming timing = {});
    void FireRewardedShown(AnswerTiming timing = {});
    void FireInterstitialShown(AnswerTiming timing = {});
    void FireInterstitialDismissed(AnswerTiming timing = {});
    /// The banner tapped: the wrapper's and the mediation's notifications.
    void FireBannerClicked(AnswerTiming timing = {});
    void FireRevenuePaid(AdFormat format, double revenueUsd, AnswerTiming timing = {});
    /// A result the SDK sends on its own (late, twice, or with nothing asked). It belongs to the request
    /// waiting now, if any, and reaches it only if that one is still waiting when it arrives.
    void SendRewardedResult(RewardedResult result, AnswerTiming timing = {});

    /// Points later answers at another queue; null drops them.
    void SetQueue(MainThreadQueue* queue) { mChannel.SetQueue(queue); }

private:
    struct Slot {
        uint64_t request = 0;
        RewardedCallback callback;
    };

    void Record(std::string name, std::vector<std::pair<std::string, ParamValue>> params = {});
    /// How the next video ends; none when no video is there to show.
    std::optional<RewardedResult> TakeRewardedOutcome();
    void Answer(uint64_t request, RewardedResult result);
    AdRevenue Revenue(AdFormat format, double revenueUsd) const;
    void PayRevenue(AdFormat format);

    ServiceContext mContext;
    AdScript mScript;
    FakeAdMediation mMediation{*this};
    std::vector<std::string> mRewardedUnits;
    std::vector<std::string> mBannerUnits;
    std::vector<std::string> mInterstitialUnits;
    int mInitializeCount = 0;
    uint64_t mLastRequest = 0;
    Slot mSlot;
    bool mUnavailableThisFrame = false;
    int mInterstitialsShown = 0;
    bool mBannerLoaded = false;
    bool mBannerVisible = false;
    std::string mBannerColour;
    // Last: queued answers must find the fake whole, so the channel goes first.
    AnswerChannel mChannel;
};

}  // namespace platform
