/*
 * Drives the ads fake from both sides, through the interfaces the game calls and through the
 * scripting methods that set or force answers. Notifications and results arrive while frames run,
 * not inside the call, so the tests make a call, run frames and then compare what was heard. Tests
 * on the fixture keep one world throughout, while the two that loop over whole scenarios build a
 * new world for each pass. Delays are counted in frames, and the frames run afterwards exceed them
 * so that an unwanted extra answer would have time to appear.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/services/rewarded_outcome.h"
#include "platform/testing/service_recorder.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::ServiceRecorder;
using testing::TestWorld;

using Params = std::vector<std::pair<std::string, ParamValue>>;

// The world must stay the first member: members are initialised in declaration order, and the
// references below are taken from its process. The fake and the wrapper are two views of one
// object, so a script set on the first changes the second.
struct AdsFixture : ::testing::Test {
    TestWorld test;
    FakeAds& fake = test.GetProcess().ServiceFakes().GetAds();
    AdWrapper& ads = test.GetProcess().Services().ads;
    AdMediation& mediation = test.GetProcess().Services().mediation;

    ScriptedRewardedOutcomes& Outcomes() { return test.GetProcess().Statics<ScriptedRewardedOutcomes>(); }
};

TEST_F(AdsFixture, OutOfTheBoxInitialisesAndShowsEveryAdToTheEndRecordingEachCall) {
    ServiceRecorder recorded("ads");
    std::vector<std::string> heard;
    // Declared after the list the handlers write to, so the connections are destroyed before it.
    std::vector<ScopedConnection> connections;
    connections.emplace_back(ads.OnSdkInitialized().Connect(
        [&](const std::string& configuration) { heard.push_back("initialised " + configuration); }));
    connections.emplace_back(ads.OnRewardedLoaded().Connect([&] { heard.push_back("rewarded loaded"); }));
    connections.emplace_back(ads.OnRewardedShown().Connect([&] { heard.push_back("rewarded shown"); }));
    connections.emplace_back(
        ads.OnInterstitialShown().Connect([&] { heard.push_back("interstitial shown"); }));
    connections.emplace_back(
        ads.OnInterstitialDismissed().Connect([&] { heard.push_back("interstitial dismissed"); }));
    // Both revenue signals share this handler; the format in the text tells them apart.
    const auto revenue = [&](const AdRevenue& paid) {
        heard.push_back(
            fmt::format("paid {} {} {} {}", paid.network, paid.adUnit, paid.format, paid.revenueUsd));
    };
    connections.emplace_back(mediation.OnRewardedRevenuePaid().Connect(revenue));
    connections.emplace_back(mediation.OnInterstitialRevenuePaid().Connect(revenue));

    ads.Initialize("sdk-key", {"rv-1", "rv-2"}, {"bn-1"}, {"in-1"}, false);
    // This frame delivers the initialisation and the loaded video, which the availability check
    // below relies on.
    test.RunFrames(1);
    ASSERT_TRUE(ads.IsRewardedAvailable());
    std::vector<RewardedResult> results;
    ads.ShowRewarded("double-money", [&](RewardedResult result) { results.push_back(result); });
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial("level-end");
    test.RunFrames(1);

    EXPECT_EQ(results, std::vector{RewardedResult::Finished});
    // The order is part of the test: each payment follows its video's shown notification, and the
    // interstitial is dismissed last. Payments name rv-1 and in-1, the first unit of each list.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "initialised {\"testMode\": true}", "rewarded loaded", "rewarded shown",
                         "paid TestNetwork rv-1 rewarded 0.002", "interstitial shown",
                         "paid TestNetwork in-1 interstitial 0.002", "interstitial dismissed"}));
    const std::vector<ServiceEvent> events = recorded.Events();
    // Stops the test on a wrong count, since the lines below index three events.
    ASSERT_EQ(events.size(), 3u) << recorded.Describe();
    EXPECT_EQ(events[0].name, "Initialize");
    // Text is wrapped in std::string to select that alternative of the variant; a bare literal is
    // a pointer, which can also convert to bool.
    EXPECT_EQ(events[0].params, (Params{{"sdkKey", std::string("sdk-key")},
                                        {"rewardedUnits", std::string("rv-1,rv-2")},
                                        {"bannerUnits", std::string("bn-1")},
                                        {"interstitialUnits", std::string("in-1")},
                                        {"debug", false}}));
    // Initialize was called before any frame ran, so its stamp is 0; the two show calls came after
    // one frame and carry 1.
    EXPECT_EQ(events[0].frame, 0u);
    EXPECT_EQ(events[1].name, "ShowRewarded");
    EXPECT_EQ(events[1].params, (Params{{"placement", std::string("double-money")}}));
    EXPECT_EQ(events[1].frame, 1u);
    EXPECT_EQ(events[2].name, "ShowInterstitial");
    EXPECT_EQ(events[2].params, (Params{{"placement", std::string("level-end")}}));
    EXPECT_FALSE(events[2].level);
}

TEST_F(AdsFixture, EverySubscriptionHearsEachNotificationOnceEvenWhenTheHandlerIsTheSame) {
    // Gives the fake its units and lets the notifications of this first initialisation pass before
    // a case subscribes, or they would be counted as well.
    fake.Initialize("key", {"rv"}, {"bn"}, {"in"}, false);
    test.RunFrames(1);
    struct Case {
        const char* name;
        // Adapts a handler without arguments to the signal's own signature, so one counting
        // handler serves the whole table.
        std::function<Connection(std::function<void()>)> subscribe;
        std::function<void()> fire;
    };
    const Case cases[] = {
        {"sdk initialised",
         [&](auto handler) {
             return ads.OnSdkInitialized().Connect([handler](const std::string&) { handler(); });
         },
         [&] { ads.Initialize("key", {"rv"}, {"bn"}, {"in"}, false); }},
        {"rewarded loaded", [&](auto handler) { return ads.OnRewardedLoaded().Connect(handler); },
         [&] { fake.FireRewardedLoaded(); }},
        {"rewarded failed",
         [&](auto handler) {
             return ads.OnRewardedFailed().Connect(
                 [handler](const std::string&, const std::string&) { handler(); });
         },
         [&] { fake.FireRewardedFailed("rv", "no fill"); }},
        {"rewarded shown", [&](auto handler) { return ads.OnRewardedShown().Connect(handler); },
         [&] { ads.ShowRewarded("shop", {}); }},
        {"interstitial shown", [&](auto handler) { return ads.OnInterstitialShown().Connect(handler); },
         [&] { ads.ShowInterstitial("break"); }},
        {"interstitial dismissed",
         [&](auto handler) { return ads.OnInterstitialDismissed().Connect(handler); },
         [&] { fake.FireInterstitialDismissed(); }},
        {"wrapper banner clicked", [&](auto handler) { return ads.OnBannerClicked().Connect(handler); },
         [&] { fake.FireBannerClicked(); }},
        {"mediation banner clicked",
         [&](auto handler) {
             return mediation.OnBannerClicked().Connect([handler](const std::string&) { handler(); });
         },
         [&] { fake.FireBannerClicked(); }},
        {"rewarded revenue",
         [&](auto handler) {
             return mediation.OnRewardedRevenuePaid().Connect([handler](const AdRevenue&) { handler(); });
         },
         [&] { fake.FireRevenuePaid(AdFormat::Rewarded, 0.01); }},
        {"interstitial revenue",
         [&](auto handler) {
             return mediation.OnInterstitialRevenuePaid().Connect([handler](const AdRevenue&) { handler(); });
         },
         [&] { fake.FireRevenuePaid(AdFormat::Interstitial, 0.01); }},
        {"banner revenue",
         [&](auto handler) {
             return mediation.OnBannerRevenuePaid().Connect([handler](const AdRevenue&) { handler(); });
         },
         [&] {
             // Earlier cases fire revenue directly; here it has to come from showing a loaded
             // banner, and the whole load, hide and show sequence must pay exactly once.
             ads.LoadBanner();
             ads.HideBanner();
             ads.ShowBanner();
         }},
    };
    for (const Case& c : cases) {
        // The count runs 0 right after the call, 2 after a frame with two subscriptions, and 3
        // once the first is disconnected and the event fires again. Merging equal handlers would
        // give 1 instead of 2.
        int heard = 0;
        const auto handler = [&heard] { ++heard; };
        // As the ad manager does after a scene reload: the same handler subscribed a second time.
        Connection first = c.subscribe(handler);
        // Scoped, so this subscription ends with the pass, before the counter it refers to; the
        // first is a plain connection because it is cut by hand halfway.
        const ScopedConnection second = c.subscribe(handler);
        c.fire();
        EXPECT_EQ(heard, 0) << c.name << " arrived inside the call";
        test.RunFrames(1);
        EXPECT_EQ(heard, 2) << c.name;
        first.Disconnect();
        c.fire();
        // Three frames instead of one give a late duplicate time to raise the count to 4.
        test.RunFrames(3);
        EXPECT_EQ(heard, 3) << c.name;
    }
}

TEST(RewardedRequests, AReplacedOneNeverGetsAnAnswerAndItsAnswerReachesNoOneElse) {
    struct Case {
        const char* name;
        int firstDelay;
        int secondDelay;
    };
    // The delays cover the three possible orders. With 0 and 3, the old answer comes due while the
    // new request is still waiting and must not be taken as its result; with 4 and 1, it comes
    // after everything is settled.
    const Case cases[] = {
        {"the replaced one would answer first", 0, 3},
        {"the replaced one would answer last", 4, 1},
        {"both answer in the same frame", 2, 2},
    };
    for (const Case& c : cases) {
        TestWorld world;
        FakeAds& ads = world.GetProcess().ServiceFakes().GetAds();
        auto& outcomes = world.GetProcess().Statics<ScriptedRewardedOutcomes>();
        // The two requests get different outcomes, so an answer delivered to the wrong callback
        // would show up as a skipped result in the second list.
        outcomes.Push(RewardedOutcome::Skipped);
        outcomes.Push(RewardedOutcome::Watched);
        std::vector<RewardedResult> first;
        std::vector<RewardedResult> second;
        // The timing is set before each call and applies to that call's answer, which is how two
        // requests in one world get different delays.
        ads.Script().rewardedResultTiming = AnswerTiming::AfterFrames(c.firstDelay);
        ads.ShowRewarded("shop", [&](RewardedResult result) { first.push_back(result); });
        ads.Script().rewardedResultTiming = AnswerTiming::AfterFrames(c.secondDelay);
        ads.ShowRewarded("garage", [&](RewardedResult result) { second.push_back(result); });
        // Eight frames outlast the longest delay, 4, so an empty first list means the answer was
        // dropped and not merely late.
        world.RunFrames(8);

        EXPECT_TRUE(first.empty()) << c.name;
        EXPECT_EQ(second, std::vector{RewardedResult::Finished}) << c.name;
        EXPECT_FALSE(ads.RewardedPending()) << c.name;
        // The world is new in each pass, so the requests are numbered 1 and 2 every time.
        EXPECT_TRUE(world.LogContains("[ADS] rewarded request 2 replaces request 1, which gets no result"));
        EXPECT_TRUE(world.LogContains("[ADS] a rewarded result (skipped) for request 1 was dropped"));
    }
}

TEST_F(AdsFixture, ARewardedRequestGetsAtMostOneResultHoweverOftenTheServiceAnswers) {
    std::vector<RewardedResult> results;
    // Holds the scripted answer back for two frames, leaving room for the unscripted ones to come
    // first.
    fake.Script().rewardedResultTiming = AnswerTiming::AfterFrames(2);
    ads.ShowRewarded("shop", [&](RewardedResult result) { results.push_back(result); });
    // The service answers on its own before the scripted answer, twice in one frame, and once more later.
    fake.SendRewardedResult(RewardedResult::Skipped);
    // Queued behind the skipped result in the same frame. The first answer uses up the request, so
    // this one, the later finished one and the scripted one all find nobody waiting.
    fake.SendRewardedResult(RewardedResult::Failed);
    test.RunFrames(1);
    fake.SendRewardedResult(RewardedResult::Finished);
    test.RunFrames(5);
    EXPECT_EQ(results, std::vector{RewardedResult::Skipped});

    // An answer with no request waiting finds no one.
    fake.SendRewardedResult(RewardedResult::Finished);
    test.RunFrames(1);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(test.LogContains("[ADS] a rewarded result (finished) for no request was dropped"));

    // A callback that asks for the next video from inside its own answer gets that video's answer too.
    results.clear();
    // The new request is made while the old one's callback is still running. The waiting callback
    // therefore has to be released before it is called; clearing it afterwards would wipe out the
    // new request.
    ads.ShowRewarded("shop", [&](RewardedResult result) {
        results.push_back(result);
        ads.ShowRewarded("again", [&](RewardedResult next) { results.push_back(next); });
    });
    // The two-frame delay still applies to both videos in turn, and eight frames cover them.
    test.RunFrames(8);
    EXPECT_EQ(results, (std::vector{RewardedResult::Finished, RewardedResult::Finished}));
}

// A popup as the game writes one: the result callback holds a checked handle and the amount, credits
// through what outlives the popup (the store) and refreshes the popup only while it exists.
class RewardPopup : public Component {
public:
    // Counts the answers that found the popup alive.
    int refreshed = 0;

    // The amount is copied into the callback, so paying out needs nothing from the popup itself.
    void Ask(int32_t amount) {
        Process::Current()->Services().ads.ShowRewarded(
            "popup", [popup = Ref<RewardPopup>(this), amount](RewardedResult result) {
                if (result != RewardedResult::Finished)
                    return;
                // Looked up when the answer arrives and not captured, so the callback keeps no
                // reference to the store.
                PreferencesStore& prefs = Process::Current()->Prefs();
                // The credit comes before the popup check; moved inside it, a player whose popup
                // had closed would lose the reward.
                prefs.SetInt("money", prefs.GetInt("money") + amount);
                // The handle gives null once the component is gone, where a captured this would
                // dangle.
                if (RewardPopup* alive = popup.Get())
                    ++alive->refreshed;
            });
    }
};

TEST(RewardedAnswers, ArriveAfterThePopupIsGoneCreditOnceAndTouchNothingThatDied) {
    // Both passes expect the same money; only the refresh depends on the popup still being there.
    for (const bool popupSurvives : {false, true}) {
        TestWorld test;
        FakeAds& fake = test.GetProcess().ServiceFakes().GetAds();
        // Five frames leave time to destroy the popup while the answer is still on its way.
        fake.Script().rewardedResultTiming = AnswerTiming::AfterFrames(5);
        GameObject* object = test.GetWorld().CreateObject("Popup");
        auto* popup = object->AddComponent<RewardPopup>();
        const Ref<RewardPopup> handle(popup);
        popup->Ask(250);
        test.RunFrames(2);
        if (!popupSurvives) {
            test.GetWorld().Destroy(object);
            // A frame runs before the handle is checked, and the assertion confirms that the popup
            // is really gone before the answer is due.
            test.RunFrames(1);
            ASSERT_FALSE(handle.Alive());
        }
        // The surviving popup has then seen 2 + 4 = 6 frames and the destroyed one 2 + 1 + 4 = 7,
        // both past the delay of 5.
        test.RunFrames(4);
        EXPECT_EQ(test.GetProcess().Prefs().GetInt("money"), 250) << popupSurvives;

        // The service then answers twice more, and once with nothing asked: still one reward.
        fake.SendRewardedResult(RewardedResult::Finished);
        fake.SendRewardedResult(RewardedResult::Finished, AnswerTiming::AfterFrames(2));
        // Long enough for the answer sent with a delay of two frames. The callback adds to the
        // balance, so a second delivery would leave 500.
        test.RunFrames(4);
        EXPECT_EQ(test.GetProcess().Prefs().GetInt("money"), 250) << popupSurvives;
        if (popupSurvives) {
            EXPECT_EQ(handle->refreshed, 1);
        }
    }
}

// The steps run in one world without a reset, so an outcome taken twice or left over would spoil
// the step after it.
TEST_F(AdsFixture, ScriptedOutcomesDecideTheNextVideosInOrderThenTheDefaultsHold) {
    struct Step {
        const char* name;
        std::optional<RewardedOutcome> scripted;
        // Decides whether availability is asked before the video is requested; the scripted
        // outcome must be used up once either way.
        bool gameChecksFirst;
        bool available;
        RewardedResult result;
        int shown;
    };
    // Failed and unavailable both end in a failed result with nothing shown. They differ in the
    // check: a failed video is still offered, an unavailable one is not.
    const Step steps[] = {
        {"watched", RewardedOutcome::Watched, true, true, RewardedResult::Finished, 1},
        {"skipped", RewardedOutcome::Skipped, true, true, RewardedResult::Skipped, 1},
        {"failed", RewardedOutcome::Failed, true, true, RewardedResult::Failed, 0},
        {"unavailable", RewardedOutcome::Unavailable, true, false, RewardedResult::Failed, 0},
        {"nothing scripted", std::nullopt, true, true, RewardedResult::Finished, 1},
        {"unavailable, asked without a check", RewardedOutcome::Unavailable, false, false,
         RewardedResult::Failed, 0},
        {"nothing scripted again", std::nullopt, true, true, RewardedResult::Finished, 1},
    };
    int shown = 0;
    const ScopedConnection shownCounter = ads.OnRewardedShown().Connect([&] { ++shown; });
    for (const Step& step : steps) {
        if (step.scripted)
            Outcomes().Push(*step.scripted);
        if (step.gameChecksFirst) {
            // Asking must not use up the scripted outcome, or the second check would see the
            // default and the video would no longer get the result listed for it.
            EXPECT_EQ(ads.IsRewardedAvailable(), step.available) << step.name;
            // Every check while handling one tap agrees.
            EXPECT_EQ(ads.IsRewardedAvailable(), step.available) << step.name;
        }
        // Starts empty, so an answer that never comes is not mistaken for one of the results.
        std::optional<RewardedResult> result;
        shown = 0;
        ads.ShowRewarded("shop", [&](RewardedResult answer) { result = answer; });
        test.RunFrames(1);
        EXPECT_EQ(result, step.result) << step.name;
        EXPECT_EQ(shown, step.shown) << step.name;
        // An unavailable outcome lasts only for its own video; the default, available, is back
        // after the frame.
        EXPECT_TRUE(ads.IsRewardedAvailable()) << step.name << ": the next frame has a video again";
    }
    // Each scripted outcome was taken by a single video, including the one requested without a
    // check.
    EXPECT_TRUE(Outcomes().queue.empty());

    fake.Script().rewardedAvailable = false;
    EXPECT_FALSE(ads.IsRewardedAvailable());
    // The default has just been switched to unavailable, so only the queued outcome can make the
    // next check true.
    Outcomes().Push(RewardedOutcome::Watched);
    EXPECT_TRUE(ads.IsRewardedAvailable()) << "a scripted video is there whatever the default says";
}

TEST_F(AdsFixture, TheBannerKeepsAValidColourAndShowsOnlyOnceLoaded) {
    const ServiceRecorder recorded("ads");
    // Four colours in turn: six digits are accepted, a word is refused, "#12345G" has the right
    // length but a letter that is not hexadecimal, and eight digits with alpha are accepted. The
    // last one must be what remains.
    ads.SetBannerBackgroundColour("#FFFFFF");
    ads.SetBannerBackgroundColour("white");
    ads.SetBannerBackgroundColour("#12345G");
    ads.SetBannerBackgroundColour("#00000080");
    EXPECT_EQ(fake.BannerColour(), "#00000080");
    EXPECT_EQ(test.LogCount("[ADS] banner background colour"), 2u);
    EXPECT_TRUE(test.LogContains("'white' is not #RRGGBB or #RRGGBBAA; kept '#FFFFFF'"));

    // Showing before loading is only logged; the banner stays hidden until it is loaded and shown
    // again.
    ads.ShowBanner();
    EXPECT_FALSE(fake.BannerVisible());
    EXPECT_TRUE(test.LogContains("[ADS] the banner was shown before it was loaded"));
    ads.LoadBanner();
    ads.ShowBanner();
    EXPECT_TRUE(fake.BannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(fake.BannerVisible());
    // Recording comes before validation counts, so all four calls appear although two colours were
    // refused.
    EXPECT_EQ(recorded.Count("SetBannerBackgroundColour"), 4u) << "refused colours are recorded as sent";
    EXPECT_EQ(recorded.Names().back(), "HideBanner");
}

TEST_F(AdsFixture, MediationReportsInterstitialReadinessOnlyForUnitsTheWrapperWasGiven) {
    EXPECT_FALSE(mediation.IsInterstitialReady("in-1")) << "no units before Initialize";
    // The banner list is empty, and readiness is checked at once without running a frame.
    ads.Initialize("key", {"rv"}, {}, {"in-1", "in-2"}, true);
    // Asks for the second unit, so matching only the first in the list would not pass; the
    // rewarded unit is known too, but must not count as an interstitial.
    EXPECT_TRUE(mediation.IsInterstitialReady("in-2"));
    EXPECT_FALSE(mediation.IsInterstitialReady("rv"));
    // The script's switch applies to known units as well, and both interfaces have to agree on it.
    fake.Script().interstitialReady = false;
    EXPECT_FALSE(mediation.IsInterstitialReady("in-1"));
    EXPECT_FALSE(ads.IsInterstitialReady());

    int shown = 0;
    const ScopedConnection counter = ads.OnInterstitialShown().Connect([&] { ++shown; });
    ads.ShowInterstitial("break");
    // Two frames give a wrongly sent notification time to arrive before the count is checked.
    test.RunFrames(2);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(test.LogContains("[ADS] no interstitial is ready for 'break'"));
}

}  // namespace
}  // namespace platform
