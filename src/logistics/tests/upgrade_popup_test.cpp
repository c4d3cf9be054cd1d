/*
 * Exercises the forklift upgrade popup: what it captions, when its buttons can be pressed, and how
 * a purchase with money or with a rewarded video reaches the forklift and the balance. PopupScene
 * adds to the shared forklift scene a popup template, from which Show opens popups, and an ad
 * service that keeps each callback instead of answering it. A test sets the balance, opens the
 * popup so that it fills itself, then calls the click handlers directly. It can answer a video
 * late, twice, or after the popup or the forklift is gone.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/ad_service.h"
#include "frame/current_game.h"
#include "logistics/forklift_upgrade_popup.h"
#include "logistics_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace {

using logistics_test::ForkliftScene;
using platform::GameObject;
using Definition = ForkliftUpgradePopup::ForkliftUpgradeDefinitons;

/// Rewarded videos that answer only when the test says so, as often as it says.
class HeldAds : public AdService {
public:
    bool ready = false;
    // Callbacks stay here after being called, so a test can answer the same request twice. Entry i
    // belongs to `placements[i]`, as both grow together in showRewarded.
    std::vector<std::function<void(bool)>> asked;
    bool isRewardedReady() override { return ready; }
    void showRewarded(std::function<void(bool)> callback, std::string placement) override {
        placements.push_back(std::move(placement));
        asked.push_back(std::move(callback));
    }
    std::vector<std::string> placements;
};

// Each entry holds a sprite, the price in money and the lower price that goes with a video. Entry
// i is the cost of reaching level i: 200 or 100 for level 1, then 500 or 250 for level 2. Entry 0
// is the starting level and is not bought.
const std::vector<Definition> kThreeLevels = {{"L0", 0, 0}, {"L1", 200, 100}, {"L2", 500, 250}};

struct PopupScene : ForkliftScene {
    HeldAds ads;

    explicit PopupScene(std::vector<Definition> definitions = kThreeLevels) {
        AdService::Install(test.GetProcess(), &ads);
        // The template is built outside the world and owned here until it is moved into the
        // assets, so `popup` and `panel` are filled in before that move.
        std::unique_ptr<GameObject> root = GameObject::CreateTemplate("ForkliftUpgradePopup");
        auto* popup = root->AddComponent<ForkliftUpgradePopup>();
        popup->definitions = std::move(definitions);
        GameObject* panel = root->CreateChild("Panel");
        popup->insideRect = &panel->GetTransform();
        popup->buyButton = panel->CreateChild("BuyButton")->AddComponent<platform::Button>();
        popup->rewardButton = panel->CreateChild("RewardButton")->AddComponent<platform::Button>();
        popup->maxButton = panel->CreateChild("MaxButton")->AddComponent<platform::Button>();
        popup->currentLevelText = panel->CreateChild("CurrentLevel")->AddComponent<platform::Text>();
        popup->upgradeLevelText = panel->CreateChild("UpgradeLevel")->AddComponent<platform::Text>();
        popup->buyText = panel->CreateChild("BuyText")->AddComponent<platform::Text>();
        popup->rewardText = panel->CreateChild("RewardText")->AddComponent<platform::Text>();
        popup->currentImage = panel->CreateChild("CurrentImage")->AddComponent<platform::Image>();
        popup->upgradeImage = panel->CreateChild("UpgradeImage")->AddComponent<platform::Image>();
        popup->arrowObject = panel->CreateChild("Arrow");
        world.Assets().AddTemplate(ForkliftUpgradePopup::kTemplatePath, std::move(root));
        // Gives the objects made by both constructors a first frame before the test body opens a
        // popup.
        test.RunFrames(1);
    }
    // `ads` is destroyed before the base's `test`, so the process must let go of it first or it
    // would hold a dangling pointer while the world is torn down.
    ~PopupScene() { AdService::Install(test.GetProcess(), nullptr); }
    void SetMoney(int32_t money) { CurrentGame(test.GetProcess()).money = money; }
    int32_t Money() { return CurrentGame(test.GetProcess()).money; }
    // Returns null when Show refuses to open a popup. The extra frame lets a new one fill its
    // captions and buttons before the test reads them.
    ForkliftUpgradePopup* Open() {
        ForkliftUpgradePopup* popup = ForkliftUpgradePopup::Show(world);
        test.RunFrames(1);
        return popup;
    }
};

TEST(ForkliftUpgradePopup, CaptionsTheNextLevelAndShowsTheMaximumAtTheLastLevel) {
    PopupScene scene;
    scene.SetMoney(10000);
    ForkliftUpgradePopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetGameObject().Name(), "ForkliftUpgradePopup");
    EXPECT_EQ(popup->GetGameObject().SiblingIndex() + 1, scene.world.Roots().size())
        << "last among the roots";
    EXPECT_EQ(popup->currentLevelText->text, "Level 1");
    EXPECT_EQ(popup->upgradeLevelText->text, "Level 2");
    EXPECT_EQ(popup->buyText->text, "200");
    EXPECT_EQ(popup->rewardText->text, "100");
    EXPECT_EQ(popup->upgradeImage->sprite, "L1");

    // No frame runs between the two buys, so the second must already see the new level and price:
    // 200 + 500 = 700 leaves 9300.
    popup->OnBuyClick();
    popup->OnBuyClick();
    EXPECT_EQ(scene.Money(), 10000 - 700);
    EXPECT_EQ(scene.forklift->level(), 2);
    popup->OnBuyClick();
    EXPECT_EQ(scene.Money(), 10000 - 700) << "nothing is sold past the maximum";
    EXPECT_EQ(popup->currentLevelText->text, "Level 3");
    // With no next level to offer, both captions name the last one.
    EXPECT_EQ(popup->upgradeLevelText->text, "Level 3");
    EXPECT_TRUE(popup->maxButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->buyButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->rewardButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->arrowObject->ActiveSelf());
    EXPECT_FALSE(popup->currentImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->upgradeImage->sprite, "L2");
}

TEST(ForkliftUpgradePopup, TheMaximumFollowsTheDefinitionsItHas) {
    struct Case {
        std::vector<Definition> definitions;
        int storedLevel;
        int32_t maximum;
        const char* caption;
    };
    const std::vector<Definition> five = {
        {"L0", 0, 0}, {"L1", 1, 1}, {"L2", 2, 2}, {"L3", 3, 3}, {"L4", 4, 4}};
    // The maximum is the smaller of the last definition's index and the forklift's last level, 2.
    // So no definitions give -1, five give 4 capped to 2, three give 2 and one gives 0. A stored
    // level of -4 has to count as 0, which makes the next level's caption "Level 2".
    for (const Case& c : {Case{{}, 0, -1, "Level 1"}, Case{five, 2, 2, "Level 3"},
                          Case{kThreeLevels, -4, 2, "Level 2"}, Case{{kThreeLevels[0]}, 0, 0, "Level 1"}}) {
        SCOPED_TRACE(c.definitions.size());
        PopupScene scene(c.definitions);
        // Written after the forklift's first frame, so the five-definition case passes only if the
        // stored level is read later than that.
        scene.store.SetInt(Forklift::kLevelKey, c.storedLevel);
        scene.SetMoney(10000);
        ForkliftUpgradePopup* popup = scene.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->MaxLevel(), c.maximum);
        EXPECT_EQ(popup->upgradeLevelText->text, c.caption);
        popup->OnBuyClick();
        EXPECT_LE(scene.forklift->level(), 2) << "never past the forklift's last level";
        // A maximum of 0 or -1 leaves nothing to sell even at the first level, so the popup must
        // open in its maximum state.
        if (c.maximum <= 0) {
            EXPECT_TRUE(popup->maxButton->GetGameObject().ActiveSelf());
            EXPECT_FALSE(popup->buyButton->GetGameObject().ActiveSelf());
        }
    }
}

TEST(ForkliftUpgradePopup, ButtonsAreGreyBelowTheirPricesAndTheRewardWaitsForAReadyVideo) {
    PopupScene scene;
    // One below the sale price of 100, so neither price is covered.
    scene.SetMoney(99);
    ForkliftUpgradePopup* popup = scene.Open();
    EXPECT_FALSE(popup->buyButton->interactable);
    EXPECT_FALSE(popup->rewardButton->interactable);

    // Covers the sale price of 100 but not the full 200, so only the missing video can keep the
    // reward button grey.
    scene.SetMoney(150);
    popup->Refresh();
    EXPECT_FALSE(popup->buyButton->interactable);
    EXPECT_FALSE(popup->rewardButton->interactable) << "no video ready yet";
    scene.ads.ready = true;
    // Refresh is not called here: the popup has to notice the ready video by itself within 1.1 s.
    scene.test.RunFor(1.1);
    EXPECT_TRUE(popup->rewardButton->interactable);
}

TEST(ForkliftUpgradePopup, ABuyAfterTheBalanceFellSinceTheButtonsWereFilledDoesNothing) {
    PopupScene scene;
    scene.SetMoney(300);
    ForkliftUpgradePopup* popup = scene.Open();
    ASSERT_TRUE(popup->buyButton->interactable);
    // The button was filled at 300 and still counts as pressable, so the click itself has to
    // compare the balance with the price: 150 is below 200.
    scene.SetMoney(150);
    popup->OnBuyClick();
    EXPECT_EQ(scene.Money(), 150);
    EXPECT_EQ(scene.forklift->level(), 0);
}

TEST(ForkliftUpgradePopup, ALateRewardAppliesOnceThroughTheForkliftEvenAfterThePopupIsGone) {
    PopupScene scene;
    scene.SetMoney(1000);
    scene.ads.ready = true;
    ForkliftUpgradePopup* popup = scene.Open();
    popup->OnRewardedClick();
    ASSERT_EQ(scene.ads.asked.size(), 1u);
    EXPECT_EQ(scene.ads.placements[0], "forkliftupgrade");
    ForkliftUpgradePopup::hide(scene.world);
    scene.test.RunFor(0.6);
    ASSERT_EQ(ForkliftUpgradePopup::instance(scene.world), nullptr);

    // The same answer arrives twice after the popup is gone. Only the first may count: 1000 - 100
    // = 900 and level 1.
    scene.ads.asked[0](true);
    scene.ads.asked[0](true);
    EXPECT_EQ(scene.forklift->level(), 1);
    EXPECT_EQ(scene.Money(), 900) << "paid once, at the sale price";

    // A success the balance no longer covers changes nothing.
    popup = scene.Open();
    popup->OnRewardedClick();
    // The next step costs 250 with a video. The 900 covered it at the click, but the balance that
    // counts is the 10 left when the answer arrives.
    scene.SetMoney(10);
    scene.ads.asked[1](true);
    EXPECT_EQ(scene.forklift->level(), 1);
    EXPECT_EQ(scene.Money(), 10);

    // An answer arriving after the forklift it was asked for is gone (a restart) buys nothing.
    scene.SetMoney(1000);
    popup->OnRewardedClick();
    scene.world.Destroy(&scene.forklift->GetGameObject());
    scene.test.RunFrames(1);
    // The balance of 1000 would cover the 250, so only the missing forklift can stop this
    // purchase. Storing level 1 beforehand makes a wrong sale visible, as it would turn into 2.
    scene.store.SetInt(Forklift::kLevelKey, 1);
    scene.ads.asked[2](true);
    EXPECT_EQ(scene.Money(), 1000);
    EXPECT_EQ(scene.store.GetInt(Forklift::kLevelKey), 1);
}

TEST(ForkliftUpgradePopup, LeavingThePadClosesThePopupAndReEnteringOpensAFreshOne) {
    PopupScene scene;
    ForkliftUpgradePopup* first = scene.Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ForkliftUpgradePopup::Show(scene.world), nullptr) << "one popup at a time";
    ForkliftUpgradePopup::hide(scene.world);
    scene.test.RunFor(0.2);
    EXPECT_EQ(ForkliftUpgradePopup::Show(scene.world), nullptr) << "still shrinking: nothing opens";
    // Now 0.6 s after hide, the popup is destroyed. `first` dangles from here on and must not be
    // used.
    scene.test.RunFor(0.4);
    EXPECT_EQ(scene.world.Find("ForkliftUpgradePopup"), nullptr);
    ForkliftUpgradePopup* second = scene.Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ForkliftUpgradePopup::instance(scene.world), second);
}

}  // namespace
