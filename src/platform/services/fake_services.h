#pragma once

#include <memory>

#include "platform/services/fake_ads.h"
#include "platform/services/fake_attribution.h"
#include "platform/services/fake_crash_reporting.h"
#include "platform/services/fake_publisher_analytics.h"
#include "platform/services/fake_review_prompt.h"
#include "platform/services/outside_services.h"
#include "platform/services/service_context.h"

namespace platform {

/// Every outside service of one process as a recording, scriptable fake: what headless runs (tests, the
/// command line, benchmarks) make their process with (`Process(store, FakeServices::Make)`). Tests reach
/// the fakes through `Process::ServiceFakes()` to script them.
///
/// What reaches the process's service event log (and so the `--events` file), one event per call:
/// - "publisher": each SendEvent, named as sent, with its level and parameters;
/// - "crash": each LogEvent, named as logged, with its parameters; "CheckAndFixDependencies";
///   "SetCollectionEnabled" (enabled);
/// - "attribution": each TrackEvent, named by its token;
/// - "ads": "Initialize" (sdkKey, rewardedUnits, bannerUnits, interstitialUnits as comma-separated text,
///   debug), "ShowRewarded" and "ShowInterstitial" (placement), "SetBannerBackgroundColour" (colour),
///   "LoadBanner", "ShowBanner", "HideBanner";
/// - "review": "RequestReviewFlow", "LaunchReviewFlow" (info).
/// Questions that change nothing (availability, readiness, remote values, the default app) and the
/// services' answers are not events.
class FakeServices final : public ServiceProvider {
public:
    explicit FakeServices(const ServiceContext& context);
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    /// The factory a headless process is made with.
    static std::unique_ptr<ServiceProvider> Make(const ServiceContext& context);

    OutsideServices& Interfaces() override { return mInterfaces; }

    FakeAds& GetAds() { return mAds; }
    FakeAdMediation& GetMediation() { return mAds.Mediation(); }
    FakePublisherAnalytics& GetPublisher() { return mPublisher; }
    FakeAttribution& GetAttribution() { return mAttribution; }
    FakeCrashReporting& GetCrash() { return mCrash; }
    FakeReviewPrompt& GetReview() { return mReview; }

    void SetQueue(MainThreadQueue* queue) override;

private:
    FakeAds mAds;
    FakePublisherAnalytics mPublisher;
    FakeAttribution mAttribution;
    FakeCrashReporting mCrash;
    FakeReviewPrompt mReview;
    OutsideServices mInterfaces;
};

}  // namespace platform
