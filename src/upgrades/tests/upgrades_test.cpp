/*
 * Tests the shop upgrade flow from a trigger pad to a stored level. Game builds two shops, a
 * player and popup templates; a test adds an upgrader and a pad, then moves the player on or off
 * the pad to open or close the popup. Purchases made through the rows pass to the item's method
 * configuration, and LevelSpy components record the levels that arrive. Assertions compare those
 * records with the balance, the store and the state of the buttons. The upgrader and pad must
 * exist before the player is moved, and frames must run after each move for the trigger to be
 * noticed.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actor_manager.h"
#include "actors/actor_queue.h"
#include "actors/shop.h"
#include "employees/pumper_manager.h"
#include "employees/tests/fake_rewarded_ads.h"
#include "frame/ad_service.h"
#include "frame/current_game.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_types.h"
#include "player/player.h"
#include "upgrades/helper_upgrades_popup.h"
#include "upgrades/helper_upgrades_popup_item.h"
#include "upgrades/upgrade_popup_interactor.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrades_popup.h"
#include "upgrades/upgrades_popup_item.h"
#include "upgrades/upgrades_types.h"

namespace {

using platform::GameObject;
using platform::MemoryStore;
using platform::Ref;

/// A marked component that records the levels it is given.
class LevelSpy : public platform::Component {
public:
    // Keeps the calls in order with repeats, so a level applied twice shows up as two entries.
    std::vector<int> levels;
    void SetLevel(int level) { levels.push_back(level); }
};

/// The same operation on a class without the mark.
class UnmarkedSpy : public LevelSpy {};

// UnmarkedSpy gets the operation through its base but does not call Configurable itself, which is
// exactly the difference MethodItemConfig tests for.
void RegisterSpies() {
    platform::Register<LevelSpy>("LevelSpy").Configurable().Operation("SetLevel", &LevelSpy::SetLevel);
    platform::Register<UnmarkedSpy>("UnmarkedSpy").Base<LevelSpy>();
}

// One info is made per price, so the number of prices is the number of levels that can be bought.
// An empty list gives an item already at its maximum, and the default reward price of -1 offers no
// video.
UpgradeItem Item(std::string id, std::vector<int> prices, MethodItemConfig config, int rewardPrice = -1) {
    UpgradeItem item;
    item.id = std::move(id);
    item.title = item.id;
    for (int price : prices)
        item.infos.push_back({"next", "", price, rewardPrice});
    item.methodConfig = std::move(config);
    return item;
}

/// Shops "OilShop" and "Other", each with a LevelSpy named "Spy", and the player away from every pad.
struct Game {
    platform::testing::TestWorld test;
    // Bound to the world inside test, so test has to stay the earlier member.
    platform::World& world = test.GetWorld();
    GameObject* shop = nullptr;
    GameObject* other = nullptr;
    LevelSpy* spy = nullptr;
    LevelSpy* otherSpy = nullptr;
    Player* player = nullptr;

    explicit Game(MemoryStore& store) : test(store) {
        // Types are registered before any object is created, since components and click operations
        // are looked up by their registered names.
        platform::RegisterPhysicsTypes();
        platform::RegisterUiTypes();
        RegisterUpgradesTypes();
        RegisterSpies();
        shop = world.CreateObject("OilShop");
        shop->AddComponent<Shop>();
        other = world.CreateObject("Other");
        other->AddComponent<Shop>();
        spy = world.CreateObject("Spy", shop)->AddComponent<LevelSpy>();
        // Both spies carry the same object name on purpose: the bare name matches both, and only a
        // path such as OilShop/Spy picks one.
        otherSpy = world.CreateObject("Spy", other)->AddComponent<LevelSpy>();

        GameObject* body = world.CreateObject("Player");
        body->SetTag("Player");
        // 20 units along z lies far outside the pads, which are 3 units deep, so no popup opens
        // while a test is still being set up.
        body->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        // Kinematic, and with a speed of 0 below, so the body stays where PlacePlayer puts it.
        body->AddComponent<platform::Rigidbody>()->isKinematic = true;
        body->AddComponent<platform::CapsuleCollider>();
        player = body->AddComponent<Player>();
        player->speed = 0.0f;
        AddPopupTemplate();
    }

    /// An upgrader named `name` in the shop, with `items`.
    Upgrader* AddUpgrader(std::vector<UpgradeItem> items, const std::string& name = "Upgrader") {
        GameObject* object = world.CreateObject(name, shop);
        // The object stays inactive until its items are in place, so the upgrader first becomes
        // active with the full list and can reapply stored levels.
        object->SetActive(false);
        Upgrader* upgrader = object->AddComponent<Upgrader>();
        upgrader->upgrades = std::move(items);
        object->SetActive(true);
        return upgrader;
    }

    /// A pad with a 3 x 1 x 3 trigger at `at` under `upgrader`.
    UpgradePopupInteractor* AddPad(Upgrader& upgrader, glm::vec3 at, const std::string& path = "Popup") {
        GameObject* pad = world.CreateObject("Pad", &upgrader.GetGameObject());
        pad->GetTransform().SetPosition(at);
        auto* trigger = pad->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        // Reaches 1.5 units to each side of the centre, so pads placed 10 units apart do not
        // overlap.
        trigger->size = {3.0f, 1.0f, 3.0f};
        auto* interactor = pad->AddComponent<UpgradePopupInteractor>();
        interactor->resourcePath = path;
        return interactor;
    }

    /// A row template with Buy, Green, Free and Max, its buttons bound to the row's click operations.
    template <class Row>
    Row* AddRowTemplate(const std::string& path) {
        GameObject* row = world.Assets().AddTemplate(path, GameObject::CreateTemplate(path));
        auto* item = row->AddComponent<Row>();
        item->buyButton = row->CreateChild("Buy")->AddComponent<platform::Button>();
        item->rewardedBuyButton = row->CreateChild("Green")->AddComponent<platform::Button>();
        GameObject* free = row->CreateChild("Free");
        GameObject* max = row->CreateChild("Max");
        // The order matters to the tests, which read entry 2 as the free face and entry 3 as the
        // maximum badge. Both buttons belong to the normal state.
        item->objectStateDefinitions = {{ObjectStates::NORMAL, &item->buyButton->GetGameObject()},
                                        {ObjectStates::NORMAL, &item->rewardedBuyButton->GetGameObject()},
                                        {ObjectStates::FREE, free},
                                        {ObjectStates::MAX, max}};
        item->infoTitleText = row->CreateChild("Info")->AddComponent<platform::Text>();
        // Clicks are bound by operation name, so a test that calls Click takes the same path as a
        // tap on the button.
        item->buyButton->onClick = {{item, "onOrangeButtonClick"}};
        item->rewardedBuyButton->onClick = {{item, "onGreenRewardedButtonClick"}};
        return item;
    }

    void AddPopupTemplate() {
        UpgradesPopupItem* plainRow = AddRowTemplate<UpgradesPopupItem>("Row");
        UpgradesPopupItem* helperRow = AddRowTemplate<HelperUpgradesPopupItem>("HelperRow");
        // Builds both popup kinds with the same skeleton; only the component, the row template and
        // the empty message differ.
        for (bool helper : {false, true}) {
            const std::string path = helper ? "HelperPopup" : "Popup";
            GameObject* root = world.Assets().AddTemplate(path, GameObject::CreateTemplate(path));
            GameObject* inside = root->CreateChild("Inside");
            auto* insideRect = inside->AddComponent<platform::RectTransform>();
            auto* contents = inside->CreateChild("Contents")->AddComponent<platform::RectTransform>();
            UpgradesPopup* popup = nullptr;
            if (helper) {
                auto* helperPopup = root->AddComponent<HelperUpgradesPopup>();
                // Pumpers are used because a test can provide them as plain children of a queue
                // object.
                helperPopup->managerType = ManagerType::PumperManager;
                helperPopup->youHaveNoHelpers = root->CreateChild("NoHelpers");
                popup = helperPopup;
            } else {
                popup = root->AddComponent<UpgradesPopup>();
            }
            popup->insideRect = insideRect;
            popup->contents = contents;
            popup->upgradesPopupItemTemplate = helper ? helperRow : plainRow;
        }
    }

    // Null while no popup is open, so a test has to check the result before using it.
    UpgradesPopup* Shown() { return UpgradesPopup::instance(test.GetProcess()); }
    void PlacePlayer(glm::vec3 at) { player->GetTransform().SetPosition(at); }
};

MethodItemConfig SpyConfig(std::string objectName = "") {
    return {std::move(objectName), "LevelSpy", "SetLevel"};
}

TEST(Upgrader, KeysItsItemsUnderTheShopAndReappliesAStoredLevelOnceClampedToTheLevels) {
    struct Case {
        int stored;
        std::vector<int> applied;
    };
    // The item has three levels. 0 and -1 mean nothing was bought and cause no call, 3 is applied
    // as it is, and 1000000000 is cut down to 3.
    const Case cases[] = {{0, {}}, {-1, {}}, {3, {3}}, {1000000000, {3}}};
    for (const Case& c : cases) {
        MemoryStore store;
        // Stored before the game is built, because the level is read back when the upgrader
        // starts. The key joins the shop, upgrader and item names and ends in _upgrade_level.
        store.SetInt("OilShop_Upgrader_speed_upgrade_level", c.stored);
        Game game(store);
        Upgrader* upgrader = game.AddUpgrader({Item("speed", {10, 20, 30}, SpyConfig("OilShop/Spy"))});
        game.test.RunFrames(1);
        EXPECT_EQ(upgrader->upgrades[0].storageKey, "OilShop_Upgrader_speed") << c.stored;
        // A single entry even for level 3: the final level is applied once, not stepped through as
        // 1, 2, 3.
        EXPECT_EQ(game.spy->levels, c.applied) << c.stored;
    }
}

TEST(Upgrader, ItemsSharingAnIdAreReportedAndBothStillWork) {
    MemoryStore store;
    Game game(store);
    // The same id under the same upgrader leads both items to one storage key, while their
    // configurations reach different objects.
    Upgrader* upgrader = game.AddUpgrader(
        {Item("speed", {10, 20}, SpyConfig("OilShop/Spy")), Item("speed", {10, 20}, SpyConfig())});
    game.test.RunFrames(1);
    EXPECT_EQ(game.test.LogCount("upgrader 'Upgrader': items 0 and 1 share the id 'speed'"), 1u);
    upgrader->upgrades[1].setCurrentLevel(1);
    // Item 0 was not touched, but it reads its level from the shared key and so sees the 1 written
    // through item 1.
    EXPECT_EQ(upgrader->upgrades[0].currentLevel(), 1);
    // Only the configuration of item 1 ran. Its empty object name reaches both spies, hence one
    // entry in each; a call through item 0 as well would give this spy two.
    EXPECT_EQ(game.spy->levels, (std::vector<int>{1}));
    EXPECT_EQ(game.otherSpy->levels, (std::vector<int>{1}));
}

TEST(MethodItemConfig, ReachesMarkedComponentsOfTheNamedClassOnTheDesignatedObjectsOnly) {
    MemoryStore store;
    Game game(store);
    game.world.CreateObject("Unmarked", game.shop)->AddComponent<UnmarkedSpy>();
    GameObject* hidden = game.world.CreateObject("Hidden", game.shop);
    LevelSpy* inactive = hidden->AddComponent<LevelSpy>();
    // Deactivated before the frames run, to show that a component on an inactive object is still
    // called.
    hidden->SetActive(false);
    game.test.RunFrames(1);

    // The context component only supplies the world to search; it does not limit the call to its
    // own shop.
    MethodItemConfig{"", "LevelSpy", "SetLevel"}.Execute(*game.spy, 2);
    EXPECT_EQ(game.spy->levels, (std::vector<int>{2}));
    EXPECT_EQ(game.otherSpy->levels, (std::vector<int>{2})) << "other shops are reached too";
    EXPECT_EQ(inactive->levels, (std::vector<int>{2})) << "inactive objects are reached too";

    // With a slash the name is resolved as a path to one object, so the spy of the same name in
    // OilShop keeps its single entry.
    MethodItemConfig{"Other/Spy", "LevelSpy", "SetLevel"}.Execute(*game.spy, 3);
    EXPECT_EQ(game.otherSpy->levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(game.spy->levels, (std::vector<int>{2}));

    // Neither an unmarked class, nor a class or operation that does not exist, gets a call.
    for (const MethodItemConfig& none :
         {MethodItemConfig{"", "UnmarkedSpy", "SetLevel"},
          MethodItemConfig{"", "ActorManager", "ChangeActorCount"},
          MethodItemConfig{"", "Nothing", "SetLevel"}, MethodItemConfig{"", "LevelSpy", "Nothing"}})
        none.Execute(*game.spy, 4);
    // Level 4 is used by the four failing configurations alone, so finding one 4 anywhere means
    // that a call slipped through.
    for (const LevelSpy* any : game.world.FindObjectsOfType<LevelSpy>(true))
        EXPECT_EQ(std::count(any->levels.begin(), any->levels.end(), 4), 0) << any->GetGameObject().Name();
}

TEST(UpgradesPopup, OpensOnThePadListsEveryItemAndClosesWhenThePlayerLeaves) {
    MemoryStore store;
    Game game(store);
    Upgrader* upgrader = game.AddUpgrader({Item("a", {50}, SpyConfig()), Item("b", {0}, SpyConfig())});
    game.AddPad(*upgrader, {0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    // Fetched through the process-wide slot, since the popup is created by the pad and the test
    // has no pointer to it.
    UpgradesPopup* popup = game.Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetGameObject().Name(), "Popup");
    ASSERT_EQ(popup->items.size(), 2u);
    // Half a second is enough for the slide to end, which leaves the inner panel at its resting
    // position of 0.
    game.test.RunFor(0.5);
    EXPECT_FLOAT_EQ(popup->insideRect->AnchoredPosition().y, 0.0f);

    // A handle and not the raw pointer, because it turns false once the popup is destroyed at the
    // end of the closing slide.
    const Ref<UpgradesPopup> handle = popup;
    game.PlacePlayer({0.0f, 0.0f, 20.0f});
    game.test.RunFor(0.5);
    EXPECT_FALSE(handle);
    EXPECT_EQ(game.Shown(), nullptr);
}

TEST(UpgradesPopup, ASecondPadOpensNothingWhileAPopupIsShownAndADestroyedPopupFreesTheSlot) {
    MemoryStore store;
    Game game(store);
    Upgrader* first = game.AddUpgrader({Item("a", {50}, SpyConfig())}, "First");
    Upgrader* second = game.AddUpgrader({Item("b", {50}, SpyConfig())}, "Second");
    game.AddPad(*first, {0.0f, 0.0f, 0.0f});
    // Covers x from 8.5 to 11.5 while the first pad ends at 1.5, so the player stands on one pad
    // at a time.
    game.AddPad(*second, {10.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    UpgradesPopup* shown = game.Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->upgrader.Get(), first);

    // Leaving the second pad must not close the first pad's popup either.
    game.PlacePlayer({10.0f, 0.0f, 0.0f});
    // This one move leaves the first pad and enters the second while the first popup still holds
    // the slot, so the second pad has nothing to open.
    game.test.RunFrames(2);
    game.PlacePlayer({10.0f, 0.0f, 20.0f});
    game.test.RunFor(0.5);
    EXPECT_EQ(game.world.FindObjectsOfType<UpgradesPopup>(true).size(), 0u)
        << "the first pad's own exit closed it";

    // A popup destroyed without its slide (a reload, say) leaves the slot free for the next pad.
    game.PlacePlayer({10.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    ASSERT_NE(game.Shown(), nullptr);
    // Destroyed directly while the player is still on the pad, so the closing slide that normally
    // ends a popup does not run.
    game.world.Destroy(&game.Shown()->GetGameObject());
    game.test.RunFrames(1);
    EXPECT_EQ(game.Shown(), nullptr);
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    ASSERT_NE(game.Shown(), nullptr);
    // The slot was freed by the destruction itself, so the next pad entered opens its own
    // upgrader's popup.
    EXPECT_EQ(game.Shown()->upgrader.Get(), first);
}

TEST(UpgradesPopup, APathWithoutATemplateLogsOneErrorAndThePadOpensAgainLater) {
    MemoryStore store;
    Game game(store);
    Upgrader* upgrader = game.AddUpgrader({Item("a", {50}, SpyConfig())});
    UpgradePopupInteractor* pad = game.AddPad(*upgrader, {0.0f, 0.0f, 0.0f}, "Missing");
    game.test.RunFrames(2);
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    EXPECT_EQ(game.Shown(), nullptr);
    EXPECT_EQ(game.test.LogCount("no popup template with an UpgradesPopup at 'Missing'"), 1u);
    // The player has to leave and come back, because a pad opens on entering; changing the path
    // while standing on it would not be enough.
    game.PlacePlayer({0.0f, 0.0f, 20.0f});
    game.test.RunFrames(2);
    pad->resourcePath = "Popup";
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    EXPECT_NE(game.Shown(), nullptr);

    // A path with "/" names the popup so that no tap path can reach it: said once per opening.
    game.PlacePlayer({0.0f, 0.0f, 20.0f});
    game.test.RunFor(0.5);
    // No template is registered under this path either; what counts here is the warning about the
    // slash.
    pad->resourcePath = "Popups/Upgrades";
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    EXPECT_EQ(game.test.LogCount("popup path 'Popups/Upgrades' holds '/'"), 1u);
}

// Opens a popup over the given items with a chosen balance, for tests that are about the rows. The
// store comes before the game that is built on it, and popup may be null if the opening failed, so
// tests assert it first.
struct RowsGame {
    MemoryStore store;
    Game game{store};
    Upgrader* upgrader = nullptr;
    UpgradesPopup* popup = nullptr;

    explicit RowsGame(std::vector<UpgradeItem> items, int balance) {
        // Set before the player reaches the pad, so the rows are already drawn against this
        // balance when they appear.
        CurrentGame(game.test.GetProcess()).money = balance;
        upgrader = game.AddUpgrader(std::move(items));
        game.AddPad(*upgrader, {0.0f, 0.0f, 0.0f});
        game.test.RunFrames(2);
        game.PlacePlayer({0.0f, 0.0f, 0.0f});
        game.test.RunFrames(2);
        popup = game.Shown();
    }
    // The checked access throws on a missing row instead of reading past the list.
    UpgradesPopupItem& Row(size_t i) { return *popup->items.at(i); }
    // Asks for the object's own switch, so the state of its parents does not affect the answer.
    static bool Shows(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }
    static bool Shows(const Ref<platform::Button>& button) {
        return button && button->GetGameObject().ActiveSelf();
    }
};

TEST(UpgradesPopupItem, AFreeLevelShowsTheFreeStateAndMinusOneHidesTheGreenButton) {
    RowsGame rows({Item("paid", {50}, SpyConfig(), -1), Item("free", {0}, SpyConfig(), 30),
                   Item("green", {50}, SpyConfig(), 30), Item("done", {}, SpyConfig())},
                  400);
    ASSERT_NE(rows.popup, nullptr);
    struct Case {
        size_t row;
        bool buy, green, free, max;
    };
    // A price of 0 shows the free face even though that item has a reward price of 30, and an item
    // without levels shows the badge. Rows 0 and 2 differ only in the reward price, -1 against 30,
    // which decides the green button.
    const Case cases[] = {{0, true, false, false, false},
                          {1, false, false, true, false},
                          {2, true, true, false, false},
                          {3, false, false, false, true}};
    for (const Case& c : cases) {
        UpgradesPopupItem& row = rows.Row(c.row);
        EXPECT_EQ(RowsGame::Shows(row.buyButton), c.buy) << c.row;
        EXPECT_EQ(RowsGame::Shows(row.rewardedBuyButton), c.green) << c.row;
        EXPECT_EQ(RowsGame::Shows(row.objectStateDefinitions[2].relatedObject), c.free) << c.row;
        EXPECT_EQ(RowsGame::Shows(row.objectStateDefinitions[3].relatedObject), c.max) << c.row;
    }
    // Taking the free level leaves the balance at 400 but still raises the level and calls the
    // operation with 1.
    rows.Row(1).onFreeButtonClick();
    EXPECT_EQ(CurrentGame(rows.game.test.GetProcess()).money, 400);
    EXPECT_EQ(rows.game.spy->levels, (std::vector<int>{1}));
}

TEST(UpgradesPopupItem, BuyingOneRowRefreshesEveryRowAndAStaleClickBuysNothing) {
    RowsGame rows({Item("a", {60, 100}, SpyConfig()), Item("b", {50}, SpyConfig())}, 100);
    ASSERT_NE(rows.popup, nullptr);
    // With 100 in hand the 50 of item b is affordable, so the later grey state must come from the
    // purchase in the other row.
    EXPECT_TRUE(rows.Row(1).buyButton->interactable);
    rows.Row(0).buyButton->Click();
    // The first level of item a costs 60, which leaves 100 - 60 = 40.
    EXPECT_EQ(CurrentGame(rows.game.test.GetProcess()).money, 40);
    EXPECT_EQ(rows.store.GetInt("OilShop_Upgrader_a_upgrade_level", 0), 1);
    // 40 left: the other row greys out at once.
    EXPECT_FALSE(rows.Row(1).buyButton->interactable);
    // The bought row now offers its second level at 100, which 40 does not cover.
    EXPECT_FALSE(rows.Row(0).buyButton->interactable);
    // A click that reaches the row anyway re-tests the price against the balance.
    rows.Row(1).onOrangeButtonClick();
    rows.Row(0).onOrangeButtonClick();
    EXPECT_EQ(CurrentGame(rows.game.test.GetProcess()).money, 40);
    // One entry in total: neither of the two stale clicks reached the operation.
    EXPECT_EQ(rows.game.spy->levels, (std::vector<int>{1}));
}

TEST(HelperUpgradesPopup, ListsOneRowPerWorkerUpToTheItemsAndTheEmptyMessageWithNone) {
    struct Case {
        int workers;
        size_t rows;
    };
    // The last case has more workers than items, 4 against 3, and stops at 3 rows. The first has
    // none and must show the message instead.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{4, 3}}) {
        MemoryStore store;
        Game game(store);
        GameObject* station = game.world.CreateObject("Pumps", game.shop);
        GameObject* line = station->CreateChild("Queue");
        auto* queue = line->AddComponent<ActorQueue>();
        // The manager is linked to the queue by hand, and the children added to that queue below
        // stand for its workers.
        station->AddComponent<PumperManager>()->actorQueue = queue;
        for (int i = 0; i < c.workers; ++i)
            line->CreateChild("Employee_" + std::to_string(i + 1));
        Upgrader* upgrader = game.AddUpgrader(
            {Item("w1", {10}, SpyConfig()), Item("w2", {10}, SpyConfig()), Item("w3", {10}, SpyConfig())});
        game.AddPad(*upgrader, {0.0f, 0.0f, 0.0f}, "HelperPopup");
        game.test.RunFrames(2);
        game.PlacePlayer({0.0f, 0.0f, 0.0f});
        game.test.RunFrames(2);
        auto* popup = dynamic_cast<HelperUpgradesPopup*>(game.Shown());
        ASSERT_NE(popup, nullptr) << c.workers;
        EXPECT_EQ(popup->items.size(), c.rows) << c.workers;
        // The message depends on the number of workers, not on the number of rows.
        EXPECT_EQ(popup->youHaveNoHelpers->ActiveSelf(), c.workers == 0) << c.workers;
    }
}

using employees_test::FakeAds;

TEST(HelperUpgradesPopupItem, AWatchedVideoBuysTheLevelOnceEvenAfterThePopupIsGone) {
    MemoryStore store;
    Game game(store);
    FakeAds ads;
    // Replaces the ad service of this process, so the test decides when a video is ready and when
    // its answer arrives.
    AdService::Install(game.test.GetProcess(), &ads);
    GameObject* station = game.world.CreateObject("Pumps", game.shop);
    GameObject* line = station->CreateChild("Queue");
    station->AddComponent<PumperManager>()->actorQueue = line->AddComponent<ActorQueue>();
    // One worker is needed, since the popup adds no row without one.
    line->CreateChild("Employee_1");
    Upgrader* upgrader = game.AddUpgrader({Item("w1", {100, 200}, SpyConfig(), 30)});
    game.AddPad(*upgrader, {0.0f, 0.0f, 0.0f}, "HelperPopup");
    game.test.RunFrames(2);
    game.PlacePlayer({0.0f, 0.0f, 0.0f});
    game.test.RunFrames(2);
    ASSERT_NE(game.Shown(), nullptr);
    // Valid only while the popup is open; after the player walks off the test must not use it any
    // more.
    UpgradesPopupItem& row = *game.Shown()->items.at(0);

    // No video ready: the green button waits, asking every second.
    EXPECT_FALSE(row.rewardedBuyButton->interactable);
    ads.ready = true;
    // Slightly more than the polling interval of 1 second, so the waiting routine has asked once
    // more and found the video ready.
    game.test.RunFor(1.1);
    ASSERT_TRUE(row.rewardedBuyButton->interactable);
    ASSERT_TRUE(row.rewardedBuyButton->Click());
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"helper"}));

    // The player walks off before the answer: the popup slides out and is destroyed.
    game.PlacePlayer({0.0f, 0.0f, 20.0f});
    game.test.RunFor(0.5);
    EXPECT_EQ(game.Shown(), nullptr);
    // The answer is still outstanding although the popup is gone, which is the situation the
    // callback's handles are meant for.
    ASSERT_EQ(ads.pending.size(), 1u);
    ads.pending[0](true);
    // A repeated answer. The click was made at level 0 and the first answer raised it to 1, so
    // this one matches no longer and neither charges nor raises again.
    ads.pending[0](true);
    EXPECT_EQ(store.GetInt("OilShop_Upgrader_w1_upgrade_level", 0), 1);
    // The video sale takes the reward price of 30, not the normal price of 100, and takes it once.
    // The 400 is the balance a game on an empty store begins with.
    EXPECT_EQ(CurrentGame(game.test.GetProcess()).money, 400 - 30);
    EXPECT_EQ(game.spy->levels, (std::vector<int>{1}));
    // The fake is declared after the game and so is destroyed before it; uninstalling it keeps the
    // process from holding a pointer to a dead object.
    AdService::Install(game.test.GetProcess(), nullptr);
}

}  // namespace
