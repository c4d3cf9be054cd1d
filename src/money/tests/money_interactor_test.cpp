/*
 * Runs small worlds frame by frame and checks what payment points do to the balance, the stored
 * price, the site and the panel. Helpers build either one site or a tree of dependent sites, then
 * a player is placed on the pad and time is advanced. Most checks compare the balance before and
 * after, and several tests repeat the same run for the plain and the gauge kind. A building is
 * initialised only after its sites are in place, and the player is added after that.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configurable/tarn_configurable_attribute.h"
#include "construction/tests/payment_rate.h"
#include "frame/current_game.h"
#include "money/money_interactor_alternative_animated.h"
#include "money_test_support.h"
#include "platform/media/haptics.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scenefile/scene_file.h"
#include "platform/store/memory_store.h"
#include "platform/testing/haptics_recorder.h"
#include "platform/ui/image.h"

namespace {

using money_test::AddPaidSite;
using money_test::AddPlayer;
using money_test::BuiltDependency;
using money_test::Game;
using platform::GameObject;
using platform::HapticKind;
using platform::Ref;
using platform::World;
using platform::testing::HapticsRecorder;
using platform::testing::TestWorld;

// Lets one test body run against MoneyInteractor and its gauge subclass, whose behaviour differs
// while walking and when the balance runs short.
enum class Kind { Base, Gauge };

const char* Name(Kind kind) {
    return kind == Kind::Base ? "base kind" : "gauge kind";
}

// The gauge kind gets its whole panel here, because the point skips panel parts that are not set
// and the checks on fill, colour and scale would have nothing to read. The caller still has to
// initialise the enclosing building.
MoneyInteractor* AddSite(GameObject& parent, Kind kind, const std::string& name, glm::vec3 position,
                         int price, float tickDuration = 0.1f) {
    if (kind == Kind::Gauge) {
        auto* gauge =
            AddPaidSite<MoneyInteractorAlternativeAnimated>(parent, name, position, price, tickDuration);
        GameObject& pad = gauge->GetGameObject();
        gauge->fillImage = pad.CreateChild("Fill")->AddComponent<platform::Image>();
        gauge->inventoryAmountText = pad.CreateChild("Amount")->AddComponent<platform::Text>();
        gauge->SetPanel(pad.CreateChild("Background")->AddComponent<platform::Image>(),
                        pad.CreateChild("Icon")->AddComponent<platform::Image>(),
                        pad.CreateChild("Frame")->AddComponent<platform::Image>());
        return gauge;
    }
    return AddPaidSite(parent, name, position, price, tickDuration);
}

/// A root building "Sandbox" holding one site "A" at the origin, set up as Floors would.
MoneyInteractor* AddSingleSite(World& world, Kind kind, int price, float tickDuration = 0.1f) {
    GameObject* root = world.CreateObject("Sandbox");
    auto* building = root->AddComponent<Building>();
    MoneyInteractor* pad = AddSite(*root, kind, "A", {0.0f, 0.0f, 0.0f}, price, tickDuration);
    building->Init(nullptr, "Sandbox", false);
    return pad;
}

/// The root building "Sandbox" with site A (a base pad at the origin, its building holding the gauge pad of
/// site B far off) and site C, shown once A is built.
struct Tree {
    // The members are handles because paying destroys the point: `padA` turns null when that
    // happens, and tests use this as the sign that the site is paid.
    Ref<Building> root;
    Ref<Constructor> siteA;
    Ref<MoneyInteractor> padA;
    Ref<GameObject> siteC;

    explicit Tree(World& world, int priceA = 100) {
        GameObject* object = world.CreateObject("Sandbox");
        Building* building = object->AddComponent<Building>();
        root = building;
        MoneyInteractor* pad = AddPaidSite(*object, "A", {0.0f, 0.0f, 0.0f}, priceA);
        padA = pad;
        siteA = pad->GetComponentInParent<Constructor>();

        // Site A builds from this template, so pad B does not exist in the world until A is built.
        // Its price is then kept under a key that runs through both,
        // "Sandbox_A_B_interactor_money".
        GameObject* made =
            world.Assets().AddTemplate("Templates/BuildingA", GameObject::CreateTemplate("BuildingA"));
        made->AddComponent<Building>();
        AddSite(*made, Kind::Gauge, "B", {20.0f, 0.0f, 0.0f}, 200);
        siteA->constructionTemplate = made;

        GameObject* c = object->CreateChild("C");
        c->GetTransform().SetLocalPosition({-20.0f, 0.0f, 0.0f});
        c->AddComponent<Constructor>();
        // Ties C to site A. The first test relies on it: C is inactive at the start and active
        // once A is built.
        c->AddComponent<BuiltDependency>()->site = siteA.Get();
        siteC = c;

        // Comes last, when both sites, the template and the dependency are wired up.
        building->Init(nullptr, "Sandbox", false);
    }

    /// The building site A made, if it has been built.
    Building* BuiltA() const {
        // The building made by a site is a child of the site's object and bears the site's name,
        // so "A" is looked up under A.
        GameObject* made = siteA ? siteA->GetGameObject().FindChild("A") : nullptr;
        return made ? made->GetComponent<Building>() : nullptr;
    }
};

// The odd fallback keeps a missing key apart from a stored 0, which means that the site is fully
// paid.
int32_t Stored(TestWorld& test, const std::string& key, int32_t fallback = -12345) {
    return test.Store().GetInt(key, fallback);
}

/// Runs frame by frame while `keepGoing` holds (at most `seconds`), recording every change of the balance as
/// the amount paid that frame.
template <class Condition>
std::vector<int32_t> RecordBites(TestWorld& test, double seconds, Condition keepGoing) {
    // A payment is recorded as a positive number and a rise of the balance as a negative one;
    // frames without a change leave no entry. Several payments within one frame would show up as a
    // single bite.
    std::vector<int32_t> bites;
    int32_t before = CurrentGame(platform::testing::RunningProcess()).money;
    const int frames = static_cast<int>(seconds * 60.0);
    // The condition is checked before each frame, so the frame in which the point disappears is
    // still run and its last payment recorded. The limit counts 60 frames to the second.
    for (int frame = 0; frame < frames && keepGoing(); ++frame) {
        test.RunFrames(1);
        const int32_t now = CurrentGame(platform::testing::RunningProcess()).money;
        if (now != before)
            bites.push_back(before - now);
        before = now;
    }
    return bites;
}

TEST(PaymentPoint, AStandingPlayerPaysAHundredInGrowingBitesAndTheSiteBuildsLeavingNineHundred) {
    Game run;
    CurrentGame(platform::testing::RunningProcess()).money = 1000;
    Tree tree(run.world);
    ASSERT_FALSE(tree.siteC->ActiveSelf()) << "C waits for A";
    AddPlayer(run.world, {0.0f, 0.0f, 0.0f});

    const std::vector<int32_t> bites = RecordBites(run.test, 10.0, [&] { return tree.padA.Alive(); });

    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, 900);
    EXPECT_EQ(std::accumulate(bites.begin(), bites.end(), 0), 100);
    // Twenty entries are needed for the first ten and the last ten not to overlap, and for the
    // iterator steps below to stay inside the vector.
    ASSERT_GE(bites.size(), 20u);
    const auto firstTen = std::accumulate(bites.begin(), bites.begin() + 10, 0);
    const auto lastTen = std::accumulate(bites.end() - 10, bites.end(), 0);
    EXPECT_EQ(firstTen, 10) << "slow at first: one per paying frame";
    // The first ten bites come to 10, so the last ten must exceed 30, an average of more than 3
    // each.
    EXPECT_GT(lastTen, 3 * firstTen) << "then in ever larger bites";
    EXPECT_FALSE(tree.padA) << "the payment point goes once the site is paid";
    EXPECT_EQ(Stored(run.test, "Sandbox_A_interactor_money"), 0);
    EXPECT_TRUE(tree.siteA->isBuilt());
    ASSERT_NE(tree.BuiltA(), nullptr);
    EXPECT_EQ(tree.BuiltA()->StorageKey(), "Sandbox_A");
    // The counterpart is the restart test, where a site that was already paid must come back at
    // full size without a tween.
    EXPECT_TRUE(platform::IsTweening(*tree.BuiltA())) << "a live purchase scales the building in";
    EXPECT_TRUE(tree.siteC->ActiveSelf()) << "the enclosing building was refreshed";
}

// Asking for the price early makes the point work out its storage key before it has loaded. The
// paid price must still end up under the same key as in a normal run.
TEST(PaymentPoint, APriceReadBeforeThePointLoadsLeavesItsKeyUnderTheSitesName) {
    Game run;
    CurrentGame(platform::testing::RunningProcess()).money = 1000;
    Tree tree(run.world);
    // A look at the price before the point's first frame, as a reader of the world may take.
    EXPECT_EQ(tree.padA->RequiredMoney(), 100);
    AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(run.test.RunUntil([&] { return !tree.padA.Alive(); }, 10.0));
    EXPECT_EQ(Stored(run.test, "Sandbox_A_interactor_money"), 0);
    EXPECT_TRUE(tree.siteA->isBuilt());
}

// Balance and price are both a million, so the balance cannot run short before the price is paid
// and every tick can be met in full.
TEST(PaymentPoint, PaysTheTicksOfAnIntervalShrinkingFivePercentAFrameAndWalkingStartsItAfresh) {
    constexpr int32_t kRich = 1000000;
    Game run;
    CurrentGame(run.test.GetProcess()).money = kRich;
    const MoneyInteractor* pad = AddSingleSite(run.world, Kind::Base, kRich);
    AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
    payment_rate::StandWalkAndStandAgain(run.test, [&] { return pad->isInteracting; });
}

TEST(PaymentPoint, OnlyTheGaugeKindTakesMoneyFromAWalkingPlayer) {
    constexpr int32_t kRich = 1000000;
    for (Kind kind : {Kind::Base, Kind::Gauge}) {
        Game run;
        CurrentGame(platform::testing::RunningProcess()).money = kRich;
        // The price is ten times the balance, so the site cannot be completed and the point stays
        // for the whole run.
        AddSingleSite(run.world, kind, 10 * kRich);
        AddPlayer(run.world, {0.0f, 0.0f, 0.0f});

        run.test.SetJoystick(1.0f, 0.0f);
        run.test.RunFor(2.0);
        // The drop in balance over two seconds of walking: zero for the plain kind, above zero for
        // the gauge kind. The last check then needs a further drop within half a second of
        // standing.
        const int32_t whileWalking = kRich - CurrentGame(platform::testing::RunningProcess()).money;
        run.test.SetJoystick(0.0f, 0.0f);
        run.test.RunFor(0.5);

        if (kind == Kind::Base) {
            EXPECT_EQ(whileWalking, 0) << Name(kind);
        } else {
            EXPECT_GT(whileWalking, 0) << Name(kind);
        }
        EXPECT_LT(CurrentGame(platform::testing::RunningProcess()).money, kRich - whileWalking)
            << Name(kind) << " pays once the player stands";
    }
}

// The balance of 40 covers part of a price of 100, which leaves 60 to pay and a gauge at (100 -
// 60) / 100 = 0.4. After that the player has nothing, and each further tick that comes due asks
// for another shake.
TEST(PaymentPoint, TheGaugeKindTakesTheLastFortyAndShakesAtMostOncePerOneAndAHalfSeconds) {
    Game run;
    CurrentGame(platform::testing::RunningProcess()).money = 40;
    auto* gauge =
        static_cast<MoneyInteractorAlternativeAnimated*>(AddSingleSite(run.world, Kind::Gauge, 100));
    Player* player = AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
    HapticsRecorder haptics;

    run.test.RunFor(5.0);
    // Moving the player off the pad ends the payments, and the half second lets the last shake
    // finish its tweens. With steps of 0.1 s the colour starts back at 0.3 s and is white again at
    // 0.4 s.
    player->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    run.test.RunFor(0.5);

    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, 0);
    EXPECT_EQ(gauge->moneyText->text, "60");
    EXPECT_FLOAT_EQ(gauge->fillImage->FillAmount(), 0.4f);
    EXPECT_EQ(Stored(run.test, "Sandbox_A_interactor_money"), 60);
    EXPECT_GT(haptics.Count(HapticKind::Light), 0u) << "paid ticks tap";
    // Each shake plays one failure haptic as it starts, so these frames are the start times. A
    // lifetime of 1.5 s at 60 frames per second keeps them at least 90 frames apart.
    const std::vector<uint64_t> shakes = haptics.FramesOf(HapticKind::Failure);
    ASSERT_GE(shakes.size(), 2u) << "a player with nothing left keeps shaking the panel";
    for (size_t i = 1; i < shakes.size(); ++i)
        EXPECT_GE(shakes[i] - shakes[i - 1], 90u) << haptics.Describe();
    EXPECT_EQ(gauge->Frame()->colour, (platform::Colour{1.0f, 1.0f, 1.0f, 1.0f})) << "flashed and back";
    // The background's pulse runs through 0.6, 0.5, 0.6 and 0.5, so it rests at 0.5 and not at
    // full size.
    EXPECT_FLOAT_EQ(gauge->Background()->GetTransform().LocalScale().x, 0.5f) << "the pulse ends small";
}

// Simulates a restart with two games on one store: the first only writes the remaining prices and
// is closed, the second loads them.
TEST(PaymentPoint, ARestartRebuildsPaidSitesAtOnceWithoutAnimationAndKeepsAHalfPaidPrice) {
    constexpr int32_t kAbsent = -12345;
    struct Case {
        const char* label;
        int32_t storedA;
        int32_t storedB;
        bool builtA;
        bool builtB;
    };
    // A stored 0 means paid and 37 means that much is left. An absent key leaves B at its full
    // price.
    const Case cases[] = {
        {"A paid", 0, kAbsent, true, false},
        {"A and B paid", 0, 0, true, true},
        {"A half paid", 37, kAbsent, false, false},
    };
    for (const Case& c : cases) {
        platform::MemoryStore store;
        {
            Game before(store);
            before.test.GetProcess().Prefs().SetInt("Sandbox_A_interactor_money", c.storedA);
            if (c.storedB != kAbsent)
                before.test.GetProcess().Prefs().SetInt("Sandbox_A_B_interactor_money", c.storedB);
        }
        Game run(store);
        Tree tree(run.world);
        // A single frame has to be enough, since paid sites are rebuilt while loading and not paid
        // for again.
        run.test.RunFrames(1);

        EXPECT_EQ(tree.siteA->isBuilt(), c.builtA) << c.label;
        EXPECT_EQ(tree.padA.Alive(), !c.builtA) << c.label;
        // The balance must still be the starting one, which shows that rebuilding a paid site
        // costs nothing.
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, CurrentGame::kStartingMoney)
            << c.label;
        // With A unbuilt there is no building to inspect, so this case checks the kept price and
        // the point's name and then moves on.
        if (!c.builtA) {
            EXPECT_EQ(tree.padA->moneyText->text, "37") << c.label;
            EXPECT_EQ(tree.padA->GetGameObject().Name(), "A_interactor") << c.label;
            continue;
        }
        Building* built = tree.BuiltA();
        ASSERT_NE(built, nullptr) << c.label;
        EXPECT_EQ(built->GetTransform().LocalScale(), glm::vec3(1.0f)) << c.label;
        EXPECT_FALSE(platform::IsTweening(*built)) << c.label;
        EXPECT_TRUE(tree.siteC->ActiveSelf()) << c.label;
        GameObject* siteB = built->GetGameObject().FindChild("B");
        ASSERT_NE(siteB, nullptr) << c.label;
        EXPECT_EQ(siteB->GetComponent<Constructor>()->isBuilt(), c.builtB) << c.label;
        // B's point remains only while B is unpaid, so finding it shows that the nested site
        // loaded together with the rebuilt building.
        EXPECT_EQ(siteB->FindChild("B_interactor") != nullptr, !c.builtB) << c.label << ": B loaded too";
    }
}

// Payment starts from the player's arrival on the pad, not from merely standing there. Making the
// site available under a waiting player must therefore change nothing until they leave and return.
TEST(PaymentPoint, ASiteThatBecomesAvailableUnderAStandingPlayerWaitsForThemToStepOutAndIn) {
    Game run;
    CurrentGame(platform::testing::RunningProcess()).money = 1000;
    Tree tree(run.world);
    tree.siteA->available = false;
    Player* player = AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
    run.test.RunFor(0.5);
    tree.siteA->available = true;
    run.test.RunFor(1.5);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, 1000)
        << "the player arrived while the site was not available";

    player->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // Gives the physics some frames to notice that the player has left; without them the jump back
    // would not count as a new arrival.
    run.test.RunFor(0.1);
    player->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    run.test.RunFor(1.5);
    EXPECT_LT(CurrentGame(platform::testing::RunningProcess()).money, 1000);
}

TEST(GaugeFill, IsThePaidShareInFloatsAndFullForAFreeSite) {
    struct Case {
        int32_t amount;
        int32_t required;
        float fill;
    };
    // Paying 60 of 100 gives 0.6. A remainder of -5 would give 1.05 and one of 150 would give
    // -0.5, so these two cases check the clamp at either end. A price of 0 is answered as full
    // before any division.
    const Case cases[] = {{0, 0, 1.0f}, {100, 100, 0.0f}, {100, 40, 0.6f}, {100, -5, 1.0f}, {100, 150, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoneyInteractorAlternativeAnimated::GaugeFill(c.amount, c.required), c.fill)
            << c.amount << ", " << c.required;
    }
}

// Runs every combination of kind, duration and amount per tick, 24 in all, each in a fresh game. A
// price of 20 out of 1000 must always leave 980.
TEST(PaymentPoint, BadTickSettingsNeverRaiseTheBalanceAndTheSiteStillBuilds) {
    const float durations[] = {-1.0f, 0.0f, 1e-9f, 0.1f};
    const int32_t perTick[] = {-5, 0, 1};
    for (Kind kind : {Kind::Base, Kind::Gauge}) {
        for (float duration : durations) {
            for (int32_t money : perTick) {
                Game run;
                CurrentGame(platform::testing::RunningProcess()).money = 1000;
                MoneyInteractor* pad = AddSingleSite(run.world, kind, 20, duration);
                pad->moneyForOneTick = money;
                // The point is destroyed once the site is paid, so the loop watches a handle and
                // not the raw pointer.
                const Ref<MoneyInteractor> point = pad;
                AddPlayer(run.world, {0.0f, 0.0f, 0.0f});

                const std::vector<int32_t> bites = RecordBites(run.test, 5.0, [&] { return point.Alive(); });
                const std::string label = std::string(Name(kind)) + ", tickDuration " +
                                          std::to_string(duration) + ", moneyForOneTick " +
                                          std::to_string(money);
                // Only changes are recorded, so all bites being above zero means that the balance
                // never rose. The check also passes on an empty list, which is why the two checks
                // after it require a built site and the full price paid.
                EXPECT_TRUE(std::all_of(bites.begin(), bites.end(), [](int32_t bite) { return bite > 0; }))
                    << label;
                EXPECT_FALSE(point) << label << ": built";
                EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, 980) << label;
            }
        }
    }
}

// The gauge kind treats a debt as an empty balance: it shakes but subtracts nothing. The plain
// kind must stay silent too, so the failure haptic is expected for the gauge kind alone.
TEST(PaymentPoint, ABalanceInDebtPaysNothingAndThePriceStays) {
    for (Kind kind : {Kind::Base, Kind::Gauge}) {
        Game run;
        CurrentGame(platform::testing::RunningProcess()).money = -50;
        MoneyInteractor* pad = AddSingleSite(run.world, kind, 100);
        AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
        HapticsRecorder haptics;

        run.test.RunFor(3.0);

        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, -50) << Name(kind);
        EXPECT_EQ(pad->RequiredMoney(), 100) << Name(kind);
        EXPECT_EQ(haptics.Count(HapticKind::Failure) > 0, kind == Kind::Gauge) << Name(kind);
    }
}

TEST(PaymentPoint, APaymentPointDestroyedWhilePaidEndsItsRoutineOnThePlayer) {
    for (Kind kind : {Kind::Base, Kind::Gauge}) {
        Game run;
        CurrentGame(platform::testing::RunningProcess()).money = 100000;
        MoneyInteractor* pad = AddSingleSite(run.world, kind, 100000, 1.0f);
        AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
        // Counted after the player is added, so routines that are already running belong to the
        // baseline and the payment routine is the one extra.
        const size_t idle = run.world.Routines().RunningCount();
        run.test.RunFor(1.0);
        ASSERT_TRUE(pad->ticker.IsRunning()) << Name(kind);
        ASSERT_EQ(run.world.Routines().RunningCount(), idle + 1) << Name(kind);

        // Not through Build: the whole building goes, as on a reload.
        run.world.Destroy(&pad->GetTransform().Root().GetGameObject());
        // One frame lets the destruction take effect before the balance is noted. From here on
        // `pad` points to a destroyed object and must not be used.
        run.test.RunFrames(1);
        const int32_t after = CurrentGame(platform::testing::RunningProcess()).money;
        run.test.RunFor(1.0);

        EXPECT_EQ(run.world.Routines().RunningCount(), idle) << Name(kind);
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, after) << Name(kind);
    }
}

// The tag alone must not start a payment: there is no Player component to pay, so `isInteracting`
// stays false and the balance untouched.
TEST(PaymentPoint, ABodyTaggedPlayerWithoutAPlayerComponentPaysNothing) {
    for (Kind kind : {Kind::Base, Kind::Gauge}) {
        Game run;
        CurrentGame(platform::testing::RunningProcess()).money = 1000;
        MoneyInteractor* pad = AddSingleSite(run.world, kind, 100);
        money_test::AddTaggedCrate(run.world, {0.0f, 0.0f, 0.0f});

        run.test.RunFor(2.0);

        EXPECT_FALSE(pad->isInteracting) << Name(kind);
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, 1000) << Name(kind);
    }
}

TEST(PaymentPoint, PaysOnScaledTimeAndNothingWhileTimeStands) {
    Game run;
    CurrentGame(platform::testing::RunningProcess()).money = 100000;
    AddSingleSite(run.world, Kind::Base, 100000, 1.0f);
    AddPlayer(run.world, {0.0f, 0.0f, 0.0f});
    run.test.RunFor(2.0);
    ASSERT_LT(CurrentGame(platform::testing::RunningProcess()).money, 100000);

    // Time already banked may still come due while the interval shrinks to its floor; no new time counts.
    run.world.GetClock().SetTimeScale(0.0f);
    // This first second absorbs payments from time banked before the stop. The balance noted after
    // it must then hold for two more seconds.
    run.test.RunFor(1.0);
    const int32_t frozen = CurrentGame(platform::testing::RunningProcess()).money;
    run.test.RunFor(2.0);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, frozen);

    run.world.GetClock().SetTimeScale(1.0f);
    run.test.RunFor(0.5);
    EXPECT_LT(CurrentGame(platform::testing::RunningProcess()).money, frozen);
}

// The gauge pad sits below Constructor A and passes. The second pad has only the Building
// "Sandbox" above it, so it is reported by its path in the file, and that one problem keeps the
// whole scene from being created.
TEST(PaymentPoint, ASceneFileRefusesAPadThatStandsBesideItsSiteInsteadOfUnderIt) {
    Game run;
    const char* scene = R"({"objects": [
      {"name": "Sandbox", "components": [{"type": "Building"}], "children": [
        {"name": "A", "components": [{"type": "Constructor"}],
         "children": [{"name": "Pad", "components": [{"type": "MoneyInteractorAlternativeAnimated"}]}]},
        {"name": "Pad", "components": [{"type": "MoneyInteractor", "fields": {"moneyAmount": 100}}]}
      ]}
    ]})";
    const platform::SceneFileResult loaded = platform::LoadSceneText(scene, "sandbox.json", run.world);
    ASSERT_EQ(loaded.problems.size(), 1u) << "the gauge pad under site A is where it belongs";
    EXPECT_EQ(platform::FormatSceneFileProblem(loaded.problems[0]),
              "sandbox.json: /objects/0/children/1/components/0: MoneyInteractor needs a Constructor on its "
              "object or an ancestor");
    EXPECT_TRUE(run.world.Roots().empty());
}

// No Game is set up here, so the test registers the types itself before asking about them.
TEST(PaymentPoint, OnlyThePlainKindTakesDesignerOverrides) {
    RegisterMoneyTypes();
    EXPECT_TRUE(TarnConfigurableAttribute::IsDefined<MoneyInteractor>());
    EXPECT_FALSE(TarnConfigurableAttribute::IsDefined<MoneyInteractorAlternativeAnimated>());
}

}  // namespace
