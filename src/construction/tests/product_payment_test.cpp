/*
 * Runs a small game world in which a player stands on a product payment point and pays for a site
 * with carried products, money or both. Each test fills the store, starts a GameRun on it, builds
 * a ProductSite and usually adds a player, then advances frames and compares the wanted amounts,
 * the panel, the balance and whether the site is built. The scene and any stored records have to
 * be in place before the first frame, because the live point takes its state from them. Products
 * go over about every half second, while money follows the faster tick rule of payment_rate.h.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "construction/constructor_item_ui.h"
#include "construction_test_support.h"
#include "frame/current_game.h"
#include "payment_rate.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace {

using construction_test::AddBuildingTemplate;
using construction_test::AddFloors;
using construction_test::AddPlayer;
using construction_test::AddProductPad;
using construction_test::AddSite;
using construction_test::Carried;
using construction_test::Carry;
using construction_test::GameRun;
using construction_test::Named;
using platform::GameObject;
using platform::MemoryStore;
using platform::World;
using products_test::AddDefinition;

/// What a product-paid site asks for: its money price and its products in panel order.
struct Price {
    // A product left at zero gets no requirement at all, so {.barrels = 3} yields one wanted
    // amount and two panel rows, money first.
    int32_t money = 0;
    int32_t barrels = 0;
    int32_t pallets = 0;
};

/// Base: site S, paid at a product payment point with a price panel at the origin, builds Hall. The point's
/// key is "Base_S_interactor".
struct ProductSite {
    // Held by reference, so the GameRun that owns the world has to outlive this scene.
    World& world;
    // The same definitions serve the requirements and the products the tests hand to the player,
    // so the two match.
    ProductDefinition* barrel = nullptr;
    ProductDefinition* pallet = nullptr;
    /// The payment point in the building template, for changes before the world starts.
    ConstructorProductInteractor* padTemplate = nullptr;

    ProductSite(World& inWorld, const Price& price) : world(inWorld) {
        barrel = AddDefinition(world, "Barrel");
        pallet = AddDefinition(world, "Pallet");
        // The panel's rows are made from this template, one for money and one for each
        // requirement, as long as the contents hold no row of their own.
        GameObject* row = world.Assets().AddTemplate("Templates/Row", GameObject::CreateTemplate("Row"));
        auto* rowUi = row->AddComponent<ConstructorItemUI>();
        rowUi->productImage = row->AddComponent<platform::Image>();
        rowUi->amountText = row->AddComponent<platform::Text>();

        Building* hall = AddBuildingTemplate(world, "Hall");
        Building* base = AddBuildingTemplate(world, "Base");
        Constructor* site = AddSite(base->GetGameObject(), "S", hall);
        ConstructorProductInteractor* pad = AddProductPad(*site, price.money);
        padTemplate = pad;
        pad->uiContents = &pad->GetGameObject().CreateChild("Contents")->GetTransform();
        pad->constructorItemUITemplate = rowUi;
        pad->moneySprite = "MoneyIcon";
        if (price.barrels > 0)
            pad->requirements.items.push_back({barrel, price.barrels});
        if (price.pallets > 0)
            pad->requirements.items.push_back({pallet, price.pallets});
        // Only Base is handed to the floors; Hall enters the scene as the building that S
        // constructs.
        AddFloors(world, *base);
    }

    Constructor* Site() { return Named<Constructor>(world, "S"); }
    // Looks up the live point by name on each call, unlike padTemplate. It is null once the point
    // has been paid and removed, so Wanted and Panel need an unpaid site.
    ConstructorProductInteractor* Pad() { return Named<ConstructorProductInteractor>(world, "S_interactor"); }
    std::vector<int32_t> Wanted() {
        std::vector<int32_t> amounts;
        for (const RequirementItem& item : Pad()->requirements.items)
            amounts.push_back(item.amount);
        return amounts;
    }
    /// The panel's rows as shown: the amount text, or "-" for a hidden row.
    std::vector<std::string> Panel() {
        std::vector<std::string> rows;
        const platform::Transform* contents = Pad()->uiContents.Get();
        // Hidden rows keep their place in the result, so index 0 stays the money row and products
        // follow in requirement order.
        for (size_t i = 0; i < contents->ChildCount(); ++i) {
            const GameObject& row = contents->GetChild(i)->GetGameObject();
            rows.push_back(row.ActiveSelf() ? row.GetComponent<platform::TextLabel>()->text : "-");
        }
        return rows;
    }
};

using Strings = std::vector<std::string>;
using Amounts = std::vector<int32_t>;

TEST(ProductPayment, OneProductOfEachWantedKindArrivesPerProductTick) {
    MemoryStore store;
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 0, .barrels = 3, .pallets = 2});
    Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    Carry(*player, *scene.barrel, 4);
    Carry(*player, *scene.pallet, 1);
    run.test->RunFrames(1);
    EXPECT_EQ(scene.Panel(), (Strings{"-", "3", "2"})) << "a products-only site shows no money row";

    // With the first frame this makes about 0.47 s, just short of a product tick; the next 0.1 s
    // crosses 0.5 s.
    run.test->RunFor(0.45);
    EXPECT_EQ(scene.Wanted(), (Amounts{3, 2}));
    run.test->RunFor(0.1);
    EXPECT_EQ(scene.Wanted(), (Amounts{2, 1})) << "one barrel and one pallet after just over 0.5 s";
    EXPECT_EQ(scene.Panel(), (Strings{"-", "2", "1"}));
    run.test->RunFor(0.5);
    // The one carried pallet is already delivered, so this tick takes a barrel alone: {2, 1}
    // becomes {1, 1}.
    EXPECT_EQ(scene.Wanted(), (Amounts{1, 1}));
    run.test->RunFor(0.5);
    EXPECT_EQ(scene.Wanted(), (Amounts{0, 1}));
    EXPECT_EQ(scene.Panel(), (Strings{"-", "-", "1"}));
    run.test->RunFor(2.0);
    // Four barrels were carried and three wanted; the surplus one stays with the player.
    EXPECT_EQ(Carried(*player, *scene.barrel), 1);
    EXPECT_EQ(Carried(*player, *scene.pallet), 0);
    EXPECT_FALSE(scene.Site()->isBuilt()) << "the site waits for one more pallet";
}

TEST(ProductPayment, AProductsOnlySiteBuildsOnTheFrameItsLastProductArrives) {
    MemoryStore store;
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 0, .barrels = 2});
    Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    Carry(*player, *scene.barrel, 3);

    ASSERT_TRUE(run.test->RunUntil([&] { return Carried(*player, *scene.barrel) == 1; }, 5.0));
    // No frame runs between the last delivery and this check, so the build has to happen in the
    // same frame.
    EXPECT_TRUE(scene.Site()->isBuilt());
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), CurrentGame::kStartingMoney);
    // The default of -99 tells a stored zero from a key that was never written, even though this
    // site costs no money.
    EXPECT_EQ(store.GetInt("Base_S_interactor_money", -99), 0);
    run.test->RunFrames(1);
    EXPECT_EQ(scene.Pad(), nullptr) << "the paid point removes itself";
    EXPECT_NE(Named<Building>(run.World(), "S"), nullptr);
}

TEST(ProductPayment, ProductsAndMoneyBothHaveToBePaid) {
    MemoryStore store;
    store.SetInt(CurrentGame::kMoneyKey, 1000);
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 50, .barrels = 1});
    Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    run.test->RunFrames(1);
    EXPECT_EQ(scene.Panel(), (Strings{"50", "1"}));

    // At one coin a tick the rule reaches 50 in the 54th frame, so five seconds are ample; the
    // balance then shows that payment stops exactly at the price.
    run.test->RunFor(5.0);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), 950);
    EXPECT_EQ(scene.Panel(), (Strings{"-", "1"}));
    EXPECT_FALSE(scene.Site()->isBuilt()) << "the money alone does not build it";

    Carry(*player, *scene.barrel, 1);
    // One second covers the half-second product tick, and the unchanged balance afterwards shows
    // the price is not charged twice.
    ASSERT_TRUE(run.test->RunUntil([&] { return scene.Site()->isBuilt(); }, 1.0));
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), 950);
}

TEST(ProductPayment, WalkingOnTheSitePausesDeliveriesAndPayments) {
    MemoryStore store;
    store.SetInt(CurrentGame::kMoneyKey, 1000);
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 50, .barrels = 3});
    Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    Carry(*player, *scene.barrel, 3);
    run.test->RunFrames(1);

    run.test->SetJoystick(0.0f, 1.0f);
    // Longer than one product interval, so a delivery that ignored walking would show up here.
    run.test->RunFor(0.8);
    // Without this check, a player who had walked off the pad would also leave both amounts
    // unchanged and the test would prove nothing.
    ASSERT_TRUE(scene.Pad()->isInteracting) << "the player is still on the pad";
    EXPECT_EQ(scene.Wanted(), (Amounts{3}));
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), 1000);

    run.test->SetJoystick(0.0f, 0.0f);
    run.test->RunFor(0.55);
    EXPECT_EQ(scene.Wanted(), (Amounts{2}));
    // Checked loosely, because time banked before the walk may bring a tick forward.
    EXPECT_LT(CurrentGame(platform::testing::RunningProcess()).money.Get(), 1000);
}

TEST(ProductPayment, MoneyTicksAsAtAMoneyPadAndWalkingStartsItsSpeedUpAfresh) {
    // Both balance and price are far above the 83 or so coins this run can pay, so neither limit
    // cuts a tick short and money paid equals ticks due.
    constexpr int32_t kRich = 1000000;
    MemoryStore store;
    store.SetInt(CurrentGame::kMoneyKey, kRich);
    GameRun run(store);
    ProductSite scene(run.World(), {.money = kRich});
    AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    payment_rate::StandWalkAndStandAgain(*run.test,
                                         [&] { return scene.Pad() && scene.Pad()->isInteracting; });
}

TEST(ProductPayment, ARestartShowsWhatIsStillWanted) {
    MemoryStore store;
    {
        // The inner scope ends the first run before the second one starts, so the store alone
        // carries progress across.
        GameRun run(store);
        ProductSite scene(run.World(), {.money = 0, .barrels = 3});
        Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
        Carry(*player, *scene.barrel, 2);
        ASSERT_TRUE(run.test->RunUntil([&] { return Carried(*player, *scene.barrel) == 0; }, 5.0));
        run.test->RunFrames(1);
    }
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 0, .barrels = 3});
    run.test->RunFrames(1);
    // Two of three barrels were delivered before the restart. The scene asks for three again, yet
    // the stored record brings it down to one; no player is present to deliver more.
    EXPECT_EQ(scene.Wanted(), (Amounts{1}));
    EXPECT_EQ(scene.Panel(), (Strings{"-", "1"}));
    EXPECT_FALSE(scene.Site()->isBuilt());
}

TEST(ProductPayment, StoredAmountsAreReadByPositionWithinWhatTheSceneAsksNow) {
    struct Case {
        const char* name;
        // The stored record is matched by index and each amount is held between zero and the
        // authored one: 5 against 3 gives 3, and -4 gives 0. Positions without a record keep the
        // authored amount, and surplus records are ignored.
        const char* stored;
        Price price;
        Amounts wanted;
        // An empty record is readable and stays silent; broken text or a wrongly typed amount
        // falls back to the authored amounts and is logged.
        bool logsUnreadable;
    } const cases[] = {
        {"three stored items against two",
         R"({"items":[{"amount":1},{"amount":0},{"amount":7}]})",
         {.barrels = 3, .pallets = 2},
         {1, 0},
         false},
        {"five barrels against an authored three", R"({"items":[{"amount":5}]})", {.barrels = 3}, {3}, false},
        {"a negative amount", R"({"items":[{"amount":-4}]})", {.money = 10, .barrels = 3}, {0}, false},
        {"fewer stored items than wanted",
         R"({"items":[{"amount":1}]})",
         {.barrels = 3, .pallets = 2},
         {1, 2},
         false},
        {"an empty record", "{}", {.barrels = 3}, {3}, false},
        {"truncated text", R"({"items":[{"amo)", {.barrels = 3}, {3}, true},
        {"a string for an amount", R"({"items":[{"amount":"1"}]})", {.barrels = 3}, {3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        store.SetString("Base_S_interactor", c.stored);
        GameRun run(store);
        ProductSite scene(run.World(), c.price);
        // With no player in the scene, the amounts after this frame come from loading alone.
        run.test->RunFrames(1);
        ASSERT_NE(scene.Pad(), nullptr);
        EXPECT_EQ(scene.Wanted(), c.wanted);
        EXPECT_EQ(run.test->LogContains("Stored requirements under 'Base_S_interactor' are unreadable"),
                  c.logsUnreadable);
    }
}

TEST(ProductPayment, AStoredNegativeMoneyCountsAsPaidOnceTheProductsAreIn) {
    MemoryStore store;
    // The stored -1 replaces the authored price of 30, and the stored record leaves one of three
    // barrels to deliver.
    store.SetInt("Base_S_interactor_money", -1);
    store.SetString("Base_S_interactor", R"({"items":[{"amount":1}]})");
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 30, .barrels = 3});
    Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    Carry(*player, *scene.barrel, 1);
    run.test->RunFrames(1);
    EXPECT_FALSE(scene.Site()->isBuilt());

    ASSERT_TRUE(run.test->RunUntil([&] { return scene.Site()->isBuilt(); }, 2.0))
        << "delivered and paid, the site must not stay stuck";
    // The starting balance is untouched: a negative remainder is neither charged nor paid out to
    // the player.
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), CurrentGame::kStartingMoney);
}

TEST(ProductPayment, ABalanceInDebtPaysNothing) {
    MemoryStore store;
    store.SetInt(CurrentGame::kMoneyKey, -50);
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 100});
    AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    run.test->RunFor(3.0);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(), -50);
    EXPECT_EQ(scene.Pad()->requiredMoney(), 100);
}

TEST(ProductPayment, APanelWithFewerRowsThanItemsUpdatesTheRowsItHas) {
    MemoryStore store;
    store.SetInt(CurrentGame::kMoneyKey, 1000);
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 10, .barrels = 2, .pallets = 1});
    // The scene authored one row of its own, so no rows are made and the item rows are missing.
    GameObject* authored = scene.padTemplate->uiContents->GetGameObject().CreateChild("MoneyRow");
    auto* row = authored->AddComponent<ConstructorItemUI>();
    row->amountText = authored->AddComponent<platform::Text>();
    Player* player = AddPlayer(run.World(), {0.0f, 0.0f, 0.0f});
    Carry(*player, *scene.barrel, 2);
    run.test->RunFrames(1);
    EXPECT_EQ(scene.Panel(), (Strings{"10"}));

    ASSERT_TRUE(run.test->RunUntil([&] { return Carried(*player, *scene.barrel) == 0; }, 5.0));
    // Ten coins are paid by the 27th frame, well before the second barrel goes over at about one
    // second, so the money row is already hidden.
    EXPECT_EQ(scene.Panel(), (Strings{"-"}));
    // The pallet still missing keeps the point alive, so its amounts can be read here.
    EXPECT_EQ(scene.Wanted(), (Amounts{0, 1}));
}

TEST(ProductPayment, ATaggedBodyWithoutAPlayerIsIgnored) {
    MemoryStore store;
    GameRun run(store);
    ProductSite scene(run.World(), {.money = 0, .barrels = 2});
    // A crate that happens to carry the tag, a body and barrels.
    GameObject* crate = run.World().CreateObject("Crate");
    // Tag, body, collider and a stack of barrels resemble a player to the pad; the Player
    // component is what is lacking.
    crate->SetTag("Player");
    crate->AddComponent<platform::Rigidbody>()->isKinematic = true;
    crate->AddComponent<platform::BoxCollider>();
    crate->AddComponent<CarryProductSequencer>()->capactiy = 5;
    auto* stack = crate->AddComponent<PlayerProductContainer>();
    for (int i = 0; i < 2; ++i)
        stack->Pull(scene.barrel->Generate(stack->GetTransform()), nullptr);

    // Time enough for two product ticks, so a pad that accepted the crate would have taken both
    // barrels.
    run.test->RunFor(2.0);
    EXPECT_FALSE(scene.Site()->isBuilt());
    ASSERT_NE(scene.Pad(), nullptr);
    EXPECT_FALSE(scene.Pad()->isInteracting);
    EXPECT_EQ(scene.Wanted(), (Amounts{2}));
    EXPECT_EQ(stack->ProductCount(), 2);
}

}  // namespace
