/*
 * Plays the places that offer a rewarded video: a pad that builds a site, a treasure chest with
 * its popup, and a button that waits for a video. SiteRun loads a small scene from text, adds a
 * player and starts the ads; tests then call the trigger methods directly with the player's
 * collider instead of moving it. Time runs in frames through RunFor, so fills, tweens and SDK
 * answers play out as in the game. Results are read from the scene, the money, the stored values
 * and the recorded events. The button test uses a bare world with its own ad service.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_types.h"
#include "ads/constructor_reward_interactor.h"
#include "ads/my_ad_manager.h"
#include "ads/reward_video_button.h"
#include "ads/tests/ads_test_support.h"
#include "ads/treasure_chest.h"
#include "ads/treasure_chest_ui.h"
#include "construction/constructor.h"
#include "frame/current_game.h"
#include "frame/lazy.h"
#include "money/money_types.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/store/memory_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_click.h"
#include "player/player_oil.h"
#include "player/player_types.h"

namespace {

using platform::AnswerTiming;
using platform::GameObject;

/// A rewarded site "R" in the building "Ads", a chest, and the chest's popup template.
constexpr const char* kScene = R"({"version": 1,
  "templates": [
    {"path": "Templates/Ads", "object": {"name": "Ads", "components": [{"type": "Building"}], "children": [
      {"name": "R", "components": [{"type": "Constructor"}, {"type": "EventActivator"}], "children": [
        {"name": "Pad", "components": [
          {"type": "ConstructorRewardInteractor", "fields": {"duration": 1, "startOffsetDuration": 0.2,
            "isPermanent": true, "fillImage": {"object": "Ads/R/Pad/Ring"}}},
          {"type": "BoxCollider", "fields": {"isTrigger": true}}], "children": [
          {"name": "Ring", "components": [{"type": "Image"}]}]}]}]}},
    {"path": "TreasureChestCanvas", "object": {"name": "TreasureChestCanvas", "components": [
      {"type": "Canvas"},
      {"type": "TreasureChestUI", "fields": {"insideRect": {"object": "TreasureChestCanvas/Panel"},
        "rewardAmountText": {"object": "TreasureChestCanvas/Panel/Amount", "component": "Text"},
        "noThanksButton": {"object": "TreasureChestCanvas/Panel/NoThanksButton"}}}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Amount", "components": [{"type": "Text"}]},
        {"name": "RewardButton", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": {"object": "TreasureChestCanvas", "component": "TreasureChestUI"},
           "operation": "OnRewardedButtonClicked"}]}}]},
        {"name": "NoThanksButton", "scale": {"x": 0, "y": 0, "z": 0}, "components": [{"type": "Button",
          "fields": {"onClick": [{"target": {"object": "TreasureChestCanvas", "component": "TreasureChestUI"},
                                  "operation": "OnNoThanksButtonClicked"}]}}]}]}]}}
  ],
  "objects": [
    {"name": "Floors", "components": [{"type": "Floors", "fields": {"shops": [{"template": "Ads"}]}}]},
    {"name": "Chest", "components": [{"type": "TreasureChest"}, {"type": "BoxCollider", "fields": {"isTrigger": true}}]}
  ]})";

/// The scene over a store, with the player as a body tagged "Player" whose trigger contacts a test makes.
struct SiteRun : ads_testing::AdsRun {
    PlayerOil* player = nullptr;
    platform::BoxCollider* body = nullptr;

    // A null store gives the run one of its own; passing the same store to two runs plays a
    // restart.
    explicit SiteRun(platform::MemoryStore* store = nullptr, bool withTemplate = true) : AdsRun(true, store) {
        RegisterAdsTypes();
        RegisterMoneyTypes();
        RegisterPlayerTypes();
        platform::World& world = test.GetWorld();
        const platform::SceneFileResult loaded = platform::LoadSceneText(kScene, "sites.json", world);
        EXPECT_TRUE(loaded.ok) << (loaded.problems.empty()
                                       ? ""
                                       : platform::FormatSceneFileProblem(loaded.problems[0]));
        // Puts an object without a TreasureChestUI under the popup's path, so opening the chest
        // fails at the missing component.
        if (!withTemplate)
            world.Assets().AddTemplate(TreasureChestUI::kTemplatePath, GameObject::CreateTemplate("Empty"));
        GameObject* object = world.CreateObject("Player");
        object->SetTag("Player");
        // Inactive until the tag, PlayerOil and collider are all in place, so the parts come on
        // together.
        object->SetActive(false);
        player = object->AddComponent<PlayerOil>();
        body = object->AddComponent<platform::BoxCollider>();
        object->SetActive(true);
        Start();
        // Lets the scene's objects start up, so that the pad is in place before a test touches it.
        test.RunFrames(2);
    }

    // Null once the site is built, so Ring, which reads through it, may be used only before that.
    ConstructorRewardInteractor* Pad() {
        return test.GetWorld().FindObjectOfType<ConstructorRewardInteractor>();
    }
    Constructor* Site() { return test.GetWorld().FindObjectOfType<Constructor>(true); }
    float Ring() { return Pad()->fillImage->FillAmount(); }
    TreasureChest* Chest() { return test.GetWorld().FindObjectOfType<TreasureChest>(); }
    TreasureChestUI* Popup() { return test.GetWorld().FindObjectOfType<TreasureChestUI>(); }
    int32_t Money() { return CurrentGame(GetProcess()).money.Get(); }
    /// Walks into the chest, taps the reward button, and waits a second: the popup is gone by then.
    void TakeTheChestsOffer() {
        Chest()->OnTriggerEnter(*body);
        test.RunFrames(2);
        // The path begins with the name Show gives the popup, not with the template's name.
        EXPECT_TRUE(platform::ClickPath(test.GetWorld(), "TreasureChestUI/Panel/RewardButton"));
        // Closing takes 0.4 s of shrinking and another 0.4 s before the destruction, 0.8 s
        // together.
        test.RunFor(1.0);
        EXPECT_EQ(Popup(), nullptr);
    }
};

TEST(RewardedPad, SteppingOffBeforeTheRingIsFullDrainsItAndAsksForNoVideo) {
    // Stepping on starts a 0.2 s delay and then a 1 s fill, so the ring would be full at 1.2 s.
    // The first value leaves during the delay, the second about 0.5 s into the fill.
    for (const double off : {0.1, 0.7}) {
        SCOPED_TRACE(off);
        SiteRun run;
        ASSERT_NE(run.Pad(), nullptr);
        EXPECT_EQ(run.Pad()->GetGameObject().Name(), "R_interactor");
        run.Pad()->OnTriggerEnter(*run.body);
        run.test.RunFor(off);
        const float reached = run.Ring();
        run.Pad()->OnTriggerExit(*run.body);
        run.test.RunFor(0.1);
        if (reached > 0.0f) {
            EXPECT_GT(run.Ring(), 0.0f) << "the ring drains over 0.2 s";
        }
        // Makes 0.25 s since stepping off, past the 0.2 s the ring takes to drain.
        run.test.RunFor(0.15);
        EXPECT_EQ(run.Ring(), 0.0f);
        // Longer than a whole delay and fill, so a fill that had carried on after the exit would
        // have asked for a video by now.
        run.test.RunFor(2.0);
        EXPECT_EQ(run.Count("ads", "ShowRewarded"), 0u);
        EXPECT_FALSE(run.Site()->isBuilt());
    }
}

TEST(RewardedPad, AFullRingAsksForTheVideoAndAWatchedOneBuildsTheSiteOnceAndIsStored) {
    // Declared outside both runs, so what the first one stores is still there for the second. The
    // inner scope ends the first run before the next begins.
    platform::MemoryStore store;
    {
        SiteRun run(&store);
        run.fake.Script().rewardedResultTiming = AnswerTiming::AfterFrames(2);
        run.Pad()->OnTriggerEnter(*run.body);
        // Just short of the 1.2 s at which the ring is full; the next 0.2 s carries it over.
        run.test.RunFor(1.1);
        EXPECT_EQ(run.Count("ads", "ShowRewarded"), 0u);
        run.test.RunFor(0.2);
        EXPECT_EQ(run.Count("ads", "ShowRewarded"), 1u);
        // A second finished result for the same video. The single Construction event below shows
        // that the site is built and reported once.
        run.fake.SendRewardedResult(platform::RewardedResult::Finished, AnswerTiming::AfterFrames(1));
        run.test.RunFor(0.5);
        EXPECT_TRUE(run.Site()->isBuilt());
        // The key joins the building's name and the pad's name, which is "R_interactor" after
        // start-up and not the "Pad" of the scene text.
        EXPECT_EQ(store.GetInt("Ads_R_interactor_unlock"), 1);
        EXPECT_EQ(run.Count("publisher", "Construction"), 1u);
        EXPECT_EQ(run.Pad(), nullptr);
    }
    // The next launch builds the site at once, unanimated and unreported, and the pad never shows.
    SiteRun again(&store);
    EXPECT_TRUE(again.Site()->isBuilt());
    EXPECT_EQ(again.Pad(), nullptr);
    EXPECT_EQ(again.Count("publisher", "Construction"), 0u);
}

TEST(RewardedPad, ARefusedVideoEmptiesTheRingAndASiteNotAvailableIgnoresThePad) {
    SiteRun run;
    run.fake.Script().rewardedResult = platform::RewardedResult::Skipped;
    run.Pad()->OnTriggerEnter(*run.body);
    // Covers the 1.2 s until the ring is full and leaves time for the skipped result to arrive.
    run.test.RunFor(1.5);
    EXPECT_EQ(run.Count("publisher", "rw_construction_skipped"), 1u);
    EXPECT_EQ(run.Ring(), 0.0f);
    EXPECT_FALSE(run.Pad()->isInteracting);
    // The player is still on the pad and there is time for another full ring, yet no second video
    // is requested.
    run.test.RunFor(2.0);
    EXPECT_EQ(run.Count("ads", "ShowRewarded"), 1u) << "a retry needs a step off and on";

    run.Pad()->OnTriggerExit(*run.body);
    // The exit above clears the way for a retry, so the unavailable site is the one reason left
    // for the pad to stay idle.
    run.Site()->available = false;
    run.Pad()->OnTriggerEnter(*run.body);
    run.test.RunFor(2.0);
    EXPECT_EQ(run.Count("ads", "ShowRewarded"), 1u);
    EXPECT_EQ(run.Ring(), 0.0f);
}

TEST(TreasureChestPopup, OpensOnceAndTheDeclineButtonTakesNoTapForTheFirstMoment) {
    SiteRun run;
    run.Chest()->OnTriggerEnter(*run.body);
    // Called directly, so it reaches the chest even though its collider is already off, like a
    // contact still under way. The chest's own flag has to stop it.
    run.Chest()->OnTriggerEnter(*run.body);
    ASSERT_NE(run.Popup(), nullptr);
    EXPECT_EQ(run.test.GetWorld().FindObjectsOfType<TreasureChestUI>().size(), 1u);
    EXPECT_EQ(run.Count("publisher", "TreasureChestAttempt"), 1u);
    EXPECT_FALSE(run.player->isJoystickEnabled);
    EXPECT_EQ(run.Popup()->rewardAmountText->text, "1000");

    run.test.RunFor(1.4);
    // The button has scale zero in the scene and takes no tap until the delayed tween has begun to
    // grow it. At 1.4 s it is still flat, at 1.6 s it can be tapped.
    EXPECT_FALSE(platform::ClickPath(run.test.GetWorld(), "TreasureChestUI/Panel/NoThanksButton"));
    run.test.RunFor(0.2);
    EXPECT_TRUE(platform::ClickPath(run.test.GetWorld(), "TreasureChestUI/Panel/NoThanksButton"));
    // Checked before any frame runs: the joystick comes back with the tap, not when the popup is
    // gone.
    EXPECT_TRUE(run.player->isJoystickEnabled);
    run.test.RunFor(1.0);
    EXPECT_EQ(run.Popup(), nullptr);
    EXPECT_EQ(run.Chest(), nullptr);
    // The 400 is the money a new game starts with, so declining has added nothing.
    EXPECT_EQ(run.Money(), 400);
}

TEST(TreasureChestPopup, ARewardTapWithoutAVideoClosesGrantsNothingAndStillCountsTheAttempt) {
    SiteRun run;
    // The refusal then comes inside the request itself, so the popup is told to close twice; it
    // must still go just once.
    run.fake.Script().rewardedAvailable = false;
    run.TakeTheChestsOffer();
    EXPECT_EQ(run.Money(), 400);
    // The attempt is counted when the popup opens, so the answer to the video has no effect on it.
    EXPECT_EQ(TreasureChestUI::TotalTreasureChestAttempts(run.GetProcess()), 1);
    EXPECT_EQ(TreasureChestUI::TotalTreasureChestRewards(run.GetProcess()), 0);
    EXPECT_EQ(run.Count("publisher", "rw_treasure_failed"), 0u);
}

TEST(TreasureChestPopup, ASuccessAfterThePopupIsGoneStillCreditsTheAmountOnOffer) {
    SiteRun run;
    // Late enough for the popup and chest to be gone before the result, which the unchanged 400
    // after the offer confirms.
    run.fake.Script().rewardedResultTiming = AnswerTiming::AfterFrames(120);
    // Set before the contact, because the chest hands its amount to the popup when it opens. The
    // late reward makes 400 + 250 = 650.
    run.Chest()->SetMoneyAmount(250);
    run.TakeTheChestsOffer();
    EXPECT_EQ(run.Money(), 400);
    run.test.RunFor(2.0);
    EXPECT_EQ(run.Money(), 650);
    EXPECT_EQ(TreasureChestUI::TotalTreasureChestRewards(run.GetProcess()), 1);
}

TEST(TreasureChestPopup, WithoutItsTemplateTheChestStaysAndThePlayerKeepsTheJoystick) {
    SiteRun run(nullptr, false);
    run.Chest()->OnTriggerEnter(*run.body);
    EXPECT_TRUE(run.test.LogContains("[TARN] Template 'TreasureChestCanvas'"));
    EXPECT_TRUE(run.player->isJoystickEnabled);
    // The collider stays on because the popup is created before anything is locked, so the player
    // can walk in again.
    EXPECT_TRUE(run.Chest()->GetComponent<platform::BoxCollider>()->Enabled());
    EXPECT_EQ(TreasureChestUI::TotalTreasureChestAttempts(run.GetProcess()), 0);
}

/// Counts readiness questions, and answers ready once told.
class CountingAds : public AdService {
public:
    int asked = 0;
    bool ready = false;
    bool isRewardedReady() override {
        ++asked;
        return ready;
    }
};

TEST(VideoButton, StaysOffUntilAVideoIsReadyAskingOncePerRealSecond) {
    platform::testing::TestWorld test;
    RegisterAdsTypes();
    CountingAds ads;
    // Installed before the button's object becomes active, since enabling it starts the readiness
    // check.
    AdService::Install(test.GetProcess(), &ads);
    GameObject* object = test.GetWorld().CreateObject("VideoButton");
    // Inactive while it is put together, because RewardVideoButton looks for the Button beside it
    // when enabled.
    object->SetActive(false);
    auto* button = object->AddComponent<platform::Button>();
    object->AddComponent<RewardVideoButton>();
    object->SetActive(true);
    EXPECT_FALSE(button->interactable);
    // Stops game time, so a wait counted in game seconds would never end and the count below would
    // stay too low.
    test.GetWorld().GetClock().SetTimeScale(0.0f);
    // Questions fall at the end of the first frame and about 1, 2 and 3 s later, which makes four;
    // the extra 0.05 s leaves room for the last one.
    test.RunFor(3.05);
    EXPECT_EQ(ads.asked, 4) << "once at the end of the first frame, then once per real second";
    EXPECT_FALSE(button->interactable);
    ads.ready = true;
    // One more second is enough for the next question, which is the first to hear that a video is
    // ready.
    test.RunFor(1.0);
    EXPECT_TRUE(button->interactable);
    object->SetActive(false);
    EXPECT_TRUE(button->interactable);
}

}  // namespace
