/*
 * Plays the part of an ad SDK without putting anything on screen: commands are recorded as service
 * events, availability checks are not, and replies come from AdScript or from the queued rewarded
 * outcomes. Unit lists, the waiting request and the banner state change within the call, while
 * notifications, results and revenue leave through mChannel, whose timing picks between inside the
 * call and a later frame. A rewarded request holds mSlot from ShowRewarded until Answer empties it
 * or a newer request takes its place. Revenue goes out through the mediation half, which reads the
 * script and interstitial units back from the fake.
 */
#include "platform/services/fake_ads.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr const char* kService = "ads";

std::string Joined(const std::vector<std::string>& units) {
    std::string text;
    for (const std::string& unit : units) {
        if (!text.empty())
            text += ",";
        text += unit;
    }
    return text;
}

// Empty text when no units are known, so a revenue report or banner click can still be sent before
// Initialize.
std::string FirstOf(const std::vector<std::string>& units) {
    return units.empty() ? std::string() : units[0];
}

// "#RRGGBB" or "#RRGGBBAA".
bool IsColourText(std::string_view colour) {
    // Seven characters are '#' and six digits, nine are '#' and eight. The length is tested first,
    // so colour[0] is never read from empty text.
    if ((colour.size() != 7 && colour.size() != 9) || colour[0] != '#')
        return false;
    // The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    return std::all_of(colour.begin() + 1, colour.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

// Stricter than the wrapper's check of the same name, which looks at the script alone: here the
// unit must also be in the list from the latest Initialize, so before the first one the answer is
// false.
bool FakeAdMediation::IsInterstitialReady(std::string_view adUnit) {
    const auto& units = mAds.InterstitialUnits();
    return mAds.Script().interstitialReady && std::find(units.begin(), units.end(), adUnit) != units.end();
}

void FakeAdMediation::EmitRevenue(AdFormat format, const AdRevenue& revenue) {
    switch (format) {
        case AdFormat::Rewarded:
            mRewardedRevenuePaid.Emit(revenue);
            break;
        case AdFormat::Interstitial:
            mInterstitialRevenuePaid.Emit(revenue);
            break;
        case AdFormat::Banner:
            mBannerRevenuePaid.Emit(revenue);
            break;
    }
}

FakeAds::FakeAds(const ServiceContext& context) : mContext(context), mChannel(context.queue) {}

void FakeAds::Initialize(std::string_view sdkKey, const std::vector<std::string>& rewardedUnits,
                         const std::vector<std::string>& bannerUnits,
                         const std::vector<std::string>& interstitialUnits, bool debug) {
    Record("Initialize", {{"sdkKey", std::string(sdkKey)},
                          {"rewardedUnits", Joined(rewardedUnits)},
                          {"bannerUnits", Joined(bannerUnits)},
                          {"interstitialUnits", Joined(interstitialUnits)},
                          {"debug", debug}});
    ++mInitializeCount;
    // Stored before the answer is sent, because with inside timing the handlers run within this
    // call and may already read the units.
    mRewardedUnits = rewardedUnits;
    mBannerUnits = bannerUnits;
    mInterstitialUnits = interstitialUnits;
    // Every Initialize answers, so handlers subscribed again after a reload hear it again.
    mChannel.Send(mScript.initializeTiming, [this, configuration = mScript.configuration] {
        mSdkInitialized.Emit(configuration);
        if (mScript.rewardedAvailable && !mRewardedUnits.empty())
            mRewardedLoaded.Emit();
    });
}

bool FakeAds::IsRewardedAvailable() {
    if (mUnavailableThisFrame)
        return false;
    auto& queue = mContext.rewardedOutcomes().queue;
    // Only an Unavailable outcome is removed here; others stay queued for ShowRewarded. With
    // Unavailable then Watched queued, this frame answers false, the next answers true, and a show
    // then ends as Finished.
    if (!queue.empty() && queue.front() == RewardedOutcome::Unavailable) {
        // Used up by the first look, but it holds for the rest of the frame, so that every check made
        // while handling one tap agrees; the next frame's main-thread phase lifts it.
        queue.pop_front();
        mUnavailableThisFrame = true;
        mChannel.Send(AnswerTiming::NextFrame(), [this] { mUnavailableThisFrame = false; });
        return false;
    }
    // A scripted video is there to be shown, whatever the default says.
    return !queue.empty() || mScript.rewardedAvailable;
}

std::optional<RewardedResult> FakeAds::TakeRewardedOutcome() {
    if (mUnavailableThisFrame)
        return std::nullopt;
    // A scripted outcome goes before the defaults. With only Skipped queued and rewardedAvailable
    // false, the first request ends as Skipped and the second finds no video.
    if (const auto scripted = mContext.rewardedOutcomes().Next()) {
        switch (*scripted) {
            case RewardedOutcome::Watched:
                return RewardedResult::Finished;
            case RewardedOutcome::Skipped:
                return RewardedResult::Skipped;
            case RewardedOutcome::Failed:
                return RewardedResult::Failed;
            case RewardedOutcome::Unavailable:
                return std::nullopt;
        }
    }
    if (!mScript.rewardedAvailable)
        return std::nullopt;
    return mScript.rewardedResult;
}

void FakeAds::ShowRewarded(std::string_view placement, RewardedCallback onResult) {
    Record("ShowRewarded", {{"placement", std::string(placement)}});
    // Numbers start at 1, which leaves 0 free to mean an empty slot.
    const uint64_t request = ++mLastRequest;
    if (mSlot.request != 0) {
        mContext.log.Info(fmt::format("[ADS] rewarded request {} replaces request {}, which gets no result",
                                      request, mSlot.request));
    }
    // Filled before anything is sent, since inside timing calls Answer before this function
    // returns, and Answer needs to find the request here.
    mSlot = {request, std::move(onResult)};

    const std::optional<RewardedResult> outcome = TakeRewardedOutcome();
    if (!outcome) {
        // Nothing is loaded: the SDK refuses, and no video goes on screen.
        mChannel.Send(mScript.rewardedResultTiming,
                      [this, request] { Answer(request, RewardedResult::Failed); });
        return;
    }
    // A failed video never reaches the screen, so it sends no shown notification and pays nothing;
    // only its result arrives.
    if (*outcome != RewardedResult::Failed) {
        mChannel.Send(mScript.rewardedShownTiming, [this] {
            mRewardedShown.Emit();
            PayRevenue(AdFormat::Rewarded);
        });
    }
    mChannel.Send(mScript.rewardedResultTiming,
                  [this, request, result = *outcome] { Answer(request, result); });
}

void FakeAds::Answer(uint64_t request, RewardedResult result) {
    // A request number is never reused, so a late result cannot reach a newer callback: if request
    // 2 replaced request 1, the result of 1 finds 2 in the slot and is dropped.
    if (request == 0 || mSlot.request != request) {
        mContext.log.Info(
            fmt::format("[ADS] a rewarded result ({}) for {} was dropped: nothing waits for it",
                        RewardedResultName(result),
                        request == 0 ? std::string("no request") : fmt::format("request {}", request)));
        return;
    }
    // Out of the slot before the call: the callback may ask for the next video, and this request is done.
    RewardedCallback callback = std::move(mSlot.callback);
    mSlot = {};
    if (callback)
        callback(result);
}

void FakeAds::ShowInterstitial(std::string_view placement) {
    Record("ShowInterstitial", {{"placement", std::string(placement)}});
    if (!mScript.interstitialReady) {
        mContext.log.Info(fmt::format("[ADS] no interstitial is ready for '{}'", placement));
        return;
    }
    // Readiness was settled at the call, so clearing interstitialReady afterwards does not stop
    // these two answers. Shown is sent before dismissed, which keeps that order when both are
    // answered inside the call.
    mChannel.Send(mScript.interstitialShownTiming, [this] {
        ++mInterstitialsShown;
        mInterstitialShown.Emit();
        PayRevenue(AdFormat::Interstitial);
    });
    mChannel.Send(mScript.interstitialDismissedTiming, [this] { mInterstitialDismissed.Emit(); });
}

void FakeAds::SetBannerBackgroundColour(std::string_view colour) {
    Record("SetBannerBackgroundColour", {{"colour", std::string(colour)}});
    if (!IsColourText(colour)) {
        mContext.log.Warning(
            fmt::format("[ADS] banner background colour '{}' is not #RRGGBB or #RRGGBBAA; kept '{}'", colour,
                        mBannerColour));
        return;
    }
    mBannerColour = std::string(colour);
}

void FakeAds::LoadBanner() {
    Record("LoadBanner");
    mBannerLoaded = true;
}

void FakeAds::ShowBanner() {
    Record("ShowBanner");
    if (!mBannerLoaded) {
        mContext.log.Warning("[ADS] the banner was shown before it was loaded; it stays hidden");
        return;
    }
    // Showing a visible banner again pays nothing; a new impression needs HideBanner first. Hiding
    // keeps the banner loaded, so it can return without another LoadBanner.
    if (mBannerVisible)
        return;
    mBannerVisible = true;
    mChannel.Send(AnswerTiming::NextFrame(), [this] { PayRevenue(AdFormat::Banner); });
}

void FakeAds::HideBanner() {
    Record("HideBanner");
    mBannerVisible = false;
}

void FakeAds::FireSdkInitialized(std::string configuration, AnswerTiming timing) {
    mChannel.Send(timing,
                  [this, configuration = std::move(configuration)] { mSdkInitialized.Emit(configuration); });
}

void FakeAds::FireRewardedLoaded(AnswerTiming timing) {
    mChannel.Send(timing, [this] { mRewardedLoaded.Emit(); });
}

void FakeAds::FireRewardedFailed(std::string adUnit, std::string error, AnswerTiming timing) {
    mChannel.Send(timing, [this, adUnit = std::move(adUnit), error = std::move(error)] {
        mRewardedFailed.Emit(adUnit, error);
    });
}

// Sends the bare notification: unlike a video from ShowRewarded, it pays no revenue.
void FakeAds::FireRewardedShown(AnswerTiming timing) {
    mChannel.Send(timing, [this] { mRewardedShown.Emit(); });
}

// Neither pays revenue nor raises mInterstitialsShown, which counts only those started by
// ShowInterstitial.
void FakeAds::FireInterstitialShown(AnswerTiming timing) {
    mChannel.Send(timing, [this] { mInterstitialShown.Emit(); });
}

void FakeAds::FireInterstitialDismissed(AnswerTiming timing) {
    mChannel.Send(timing, [this] { mInterstitialDismissed.Emit(); });
}

void FakeAds::FireBannerClicked(AnswerTiming timing) {
    mChannel.Send(timing, [this] {
        mBannerClicked.Emit();
        mMediation.EmitBannerClicked(FirstOf(mBannerUnits));
    });
}

// Pays the given amount even when the script's revenueUsd is none; the network and unit are looked
// up on delivery.
void FakeAds::FireRevenuePaid(AdFormat format, double revenueUsd, AnswerTiming timing) {
    mChannel.Send(
        timing, [this, format, revenueUsd] { mMediation.EmitRevenue(format, Revenue(format, revenueUsd)); });
}

void FakeAds::SendRewardedResult(RewardedResult result, AnswerTiming timing) {
    // The waiting request is noted now, not on delivery. With an empty slot that is 0, which
    // Answer always drops, even if a request has started by then.
    mChannel.Send(timing, [this, request = mSlot.request, result] { Answer(request, result); });
}

void FakeAds::Record(std::string name, std::vector<std::pair<std::string, ParamValue>> params) {
    mContext.events.Record({0, 0, kService, std::move(name), std::nullopt, std::move(params)});
}

AdRevenue FakeAds::Revenue(AdFormat format, double revenueUsd) const {
    const std::vector<std::string>& units = format == AdFormat::Rewarded       ? mRewardedUnits
                                            : format == AdFormat::Interstitial ? mInterstitialUnits
                                                                               : mBannerUnits;
    return {mScript.network, FirstOf(units), std::string(AdFormatName(format)), revenueUsd};
}

void FakeAds::PayRevenue(AdFormat format) {
    // Tests whether an amount is set, not its size: 0.0 still sends a report, none sends nothing.
    if (mScript.revenueUsd)
        mMediation.EmitRevenue(format, Revenue(format, *mScript.revenueUsd));
}

}  // namespace platform
