/*
 * Checks which goal, target and destination Plan chooses for a given Sighting. Base sightings such
 * as Sandbox, Harbour and Field set up a situation, and small helpers take a sighting by value and
 * return a changed copy, so they can be nested without touching each other's data. Three tables
 * run such sightings through one parameterised test, each row pitting a few possible goals against
 * each other. The single tests that follow cover what the tables leave out: the button to press,
 * the wording of reasons, the decision already in force and the planner's memory.
 */
#include "autopilot/planner.h"

#include <gtest/gtest.h>

namespace {

// Each place has a position of its own, so a matching destination shows which place was chosen.
constexpr glm::vec3 kA{0, 0, 6};
constexpr glm::vec3 kC{-6, 0, 6};
constexpr glm::vec3 kSource{0, 0, -6};
constexpr glm::vec3 kStack{6, 0, -6};

/// The sandbox as a player sees it at the start: A for 100 in money, C for 3 barrels and 50.
Sighting Sandbox() {
    Sighting sighting;
    sighting.player = glm::vec3(0.0f);
    // 400 covers A's 100 and C's 50 together; cases that need a poorer player lower it with
    // WithMoney.
    sighting.money = 400;
    sighting.capacity = 5;
    sighting.sites = {{"Sandbox/A", kA, 100, {}, 100, {}},
                      {"Sandbox/C", kC, 50, {{"Barrel", 3}}, 50, {"3 Barrel"}}};
    sighting.sources = {{"BarrelSource", kSource, {"Barrel"}}};
    // The stack starts empty, so there is nothing to collect until StackHolding puts money on it.
    sighting.stacks = {{"Stack", kStack, 0, "crane"}};
    return sighting;
}

// Sets the count by kind and the total together, since a sighting holds both and they must agree.
// It fits sightings that carry nothing else, because the total is overwritten.
Sighting Carrying(Sighting sighting, int barrels) {
    sighting.carried["Barrel"] = barrels;
    sighting.carriedCount = barrels;
    return sighting;
}

// The cases use 60, which pays C's 50 but not A's 100, and 10, which pays neither.
Sighting WithMoney(Sighting sighting, int32_t money) {
    sighting.money = money;
    return sighting;
}

Sighting WithoutSources(Sighting sighting) {
    sighting.sources.clear();
    return sighting;
}

// Needs a sighting with at least one stack, as those built from Sandbox have; front() on an empty
// list is undefined.
Sighting StackHolding(Sighting sighting, int32_t money) {
    sighting.stacks.front().money = money;
    return sighting;
}

constexpr glm::vec3 kHole{0, 0, 10};

/// Every site built; an input hole takes barrels.
Sighting Hole(int room) {
    // Starting from Sandbox keeps the barrel source and the carrying capacity of 5, which decide
    // when a load is big enough to bring.
    Sighting sighting = Sandbox();
    sighting.sites.clear();
    sighting.demands = {{"InputHole", kHole, {"Barrel"}, room}};
    return sighting;
}

constexpr glm::vec3 kHire{6, 0, 0};

/// A worker for `owed` waits at the hiring place.
Sighting Offering(Sighting sighting, int32_t owed) {
    // Price and owed are equal, so nothing has been paid yet; the worker is on offer and not
    // hired.
    sighting.hires = {{"Shop/HireZone", kHire, 0, owed, owed, true, false}};
    return sighting;
}

constexpr glm::vec3 kUpgrader{0, 0, -12};

/// Everything built, an upgrade pad in sight, and its popup open or not.
Sighting Upgrades(bool open, int32_t price) {
    // The balance stays at Sandbox's 400, so a price of 300 is within reach and 500 is not. The
    // player stands at the origin, 12 units from the pad.
    Sighting sighting = Sandbox();
    sighting.sites.clear();
    sighting.sources.clear();
    sighting.upgraders = {{"Shop/Pad", kUpgrader}};
    sighting.popupOpen = open;
    // Rows exist just while the popup is open, as in a real sighting; a closed one leaves `price`
    // unused.
    if (open)
        sighting.offers = {{"Capacity", price, "Canvas/Popup/Row/Buy"}};
    return sighting;
}

constexpr glm::vec3 kForklift{10, 0, 0};
constexpr glm::vec3 kPallets{10, 0, 10};
constexpr glm::vec3 kDropZone{-10, 0, -10};

/// Every site built; a forklift parked, a stack of green pallets (`full` of them complete), and the drop
/// zone taking green barrels.
Sighting Harbour(int pallets, int full) {
    Sighting sighting = Sandbox();
    sighting.sites.clear();
    sighting.sources.clear();
    ForkliftSighting forklift;
    forklift.position = kForklift;
    // The forks lie 2 units ahead of the forklift, so a destination equal to kForklift means its
    // position and not its forks.
    forklift.forks = kForklift + glm::vec3(0, 0, 2);
    // One pallet fills the forks, so a single loaded pallet is a whole haul.
    forklift.capacity = 1;
    forklift.exitButton = "Canvas/ExitButton";
    sighting.forklift = forklift;
    // Sightings list stacks with loaded pallets, so a count of zero adds no stack at all.
    if (pallets > 0)
        sighting.pallets = {{"Line/Pallets", kPallets, "Green", pallets, full}};
    sighting.zones = {{"Crane/DropZone", kDropZone, {"Green", "Red"}, true}};
    return sighting;
}

// Needs a sighting that has a forklift, such as Harbour's. The player is cleared because no
// character is on foot while at the wheel. With `greenOnForks` zero the forks stay empty;
// otherwise that many products ride on one pallet.
Sighting Driving(Sighting sighting, int greenOnForks) {
    sighting.player.reset();
    sighting.forklift->driven = true;
    if (greenOnForks > 0) {
        sighting.forklift->pallets = 1;
        sighting.forklift->load["Green"] = greenOnForks;
    }
    return sighting;
}

/// An input hole with room, and the barrels for it.
Sighting Feeding(Sighting sighting) {
    sighting.sources = {{"BarrelSource", kSource, {"Barrel"}}};
    sighting.demands = {{"InputHole", kHole, {"Barrel"}, 10}};
    return sighting;
}

// Replaces the list of sites. On top of Harbour the balance is still 400, so A's 100 can be paid.
Sighting WithSiteA(Sighting sighting) {
    sighting.sites = {{"Sandbox/A", kA, 100, {}, 100, {}}};
    return sighting;
}

Sighting WithoutZones(Sighting sighting) {
    sighting.zones.clear();
    return sighting;
}

// The two points differ, so the destination tells picking the gun from plugging it.
constexpr glm::vec3 kPick{20, 0, -2};
constexpr glm::vec3 kPlug{20, 0, 2};

/// A pump where a car waits for the gun, or whose gun the player holds.
Sighting AtPump(Sighting sighting, bool held) {
    // `held` sets both flags as opposites: a gun in the player's hand is not resting, so the pump
    // is not available.
    sighting.pumps = {{"Station/Pump1", kPick, kPlug, !held, held}};
    return sighting;
}

constexpr glm::vec3 kTruck{30, 0, 0};
constexpr glm::vec3 kGarageZone{30, 0, 5};
constexpr glm::vec3 kHoleOnField{30, 0, -30};
constexpr glm::vec3 kTank{0, 0, -20};

/// The oil field: the tank nearly dry, a free hole, and a truck standing ready or the garage ready to make
/// one.
Sighting Field(bool truck, float tankOil) {
    // `tankOil` decides whether drilling is worthwhile: the cases below expect drilling at 100 and
    // none at 2000.
    Sighting sighting = Sandbox();
    sighting.sites.clear();
    sighting.sources.clear();
    sighting.tank = kTank;
    sighting.tankOil = tankOil;
    sighting.holes = {kHoleOnField};
    // The garage is ready even when a truck stands there, so the case with a truck also shows that
    // the truck is taken before a new one is made.
    sighting.garage = GarageSighting{kGarageZone, true};
    if (truck)
        sighting.drillers = {{"Shop/Driller", kTruck, false, false, 0.0f, ""}};
    return sighting;
}

/// The player at the truck's wheel at `at`, with its drill button showing.
Sighting AtTheWheel(glm::vec3 at) {
    // The tank is empty here, so oil is wanted.
    Sighting sighting = Field(true, 0.0f);
    sighting.player.reset();
    sighting.drillers.front().position = at;
    sighting.drillers.front().driven = true;
    // The button shows wherever the truck is, so driving on or drilling depends on the distance to
    // the hole: 30 units from kTruck, 1 unit in the drilling case.
    sighting.drillers.front().drillButton = "Shop/Driller/Canvas/DrillButton";
    return sighting;
}

Sighting HoldingHose() {
    // There is no truck but the garage is ready, so the hose has to win over whatever else the
    // field offers.
    Sighting sighting = Field(false, 400.0f);
    sighting.holdsHose = true;
    return sighting;
}

// One row of a table: a sighting and the decision expected for it. `what` appears in failure
// messages, and an empty `destination` means the decision must have none.
struct PlanCase {
    const char* what;
    Sighting sighting;
    const char* goal;
    const char* target;
    std::optional<glm::vec3> destination;
};

class PlanRules : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanRules, TheFirstRuleThatAppliesDecides) {
    const PlanCase& c = GetParam();
    const Decision decision = Plan(c.sighting);
    EXPECT_EQ(decision.goal, c.goal) << c.what << ": " << decision.reason;
    EXPECT_EQ(decision.target, c.target) << c.what;
    // Compares coordinates exactly, so a planned destination has to be the sighted position
    // itself, not one near it.
    EXPECT_EQ(decision.destination, c.destination) << c.what;
}

// Each row leaves a rival goal open. With 400 and empty hands A is built, but three barrels for C
// are delivered first although A could still be paid. At 60 just C's 50 is within reach, and since
// it wants 3 barrels, carrying 2 still means fetching. For the hole a load is ready when it fills
// the capacity of 5 or the room left: 2 barrels go when the room is 2. In the last row neither
// site can be finished, and the wait names C, whose barrels have no source.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, PlanRules,
    ::testing::Values(
        PlanCase{"an affordable money site comes first", Sandbox(), "build", "Sandbox/A", kA},
        PlanCase{"products for an unaffordable site are fetched", WithMoney(Sandbox(), 60), "fetch",
                 "BarrelSource", kSource},
        PlanCase{"a part load keeps fetching", Carrying(WithMoney(Sandbox(), 60), 2), "fetch", "BarrelSource",
                 kSource},
        PlanCase{"a full load goes to the site", Carrying(Sandbox(), 3), "deliver", "Sandbox/C", kC},
        PlanCase{"without a source, what is carried goes", Carrying(WithoutSources(Sandbox()), 1), "deliver",
                 "Sandbox/C", kC},
        PlanCase{"a stack is collected when nothing else can be done",
                 StackHolding(WithoutSources(WithMoney(Sandbox(), 10)), 30), "collect", "Stack", kStack},
        PlanCase{"a site comes before a worker", Offering(Sandbox(), 10), "build", "Sandbox/A", kA},
        PlanCase{"an affordable worker comes before fetching", Offering(WithMoney(Sandbox(), 60), 10), "hire",
                 "Shop/HireZone", kHire},
        PlanCase{"a worker beyond the balance waits", Offering(WithMoney(Sandbox(), 60), 70), "fetch",
                 "BarrelSource", kSource},
        PlanCase{"a hole with room is fed from a source", Hole(10), "fetch", "BarrelSource", kSource},
        PlanCase{"a full stack goes to the hole", Carrying(Hole(10), 5), "feed", "InputHole", kHole},
        PlanCase{"a load the size of the room goes", Carrying(Hole(2), 2), "feed", "InputHole", kHole},
        PlanCase{"money on a stack comes before feeding", StackHolding(Hole(10), 5), "collect", "Stack",
                 kStack},
        PlanCase{"a product no source hands out leaves nothing to do",
                 WithoutSources(WithMoney(Sandbox(), 10)), "wait", "Sandbox/C", std::nullopt}));

// Harbour(1, 1) has a complete pallet and Harbour(1, 0) one still filling. The complete one is
// hauled at once; the other gives way to feeding and is hauled when nothing else is left. At the
// wheel the choice runs between loading, unloading and leaving, and leaving has no destination
// because it is done with a button. The last row uses Sandbox, where A is affordable, to show that
// a held gun goes first.
INSTANTIATE_TEST_SUITE_P(
    Harbour, PlanRules,
    ::testing::Values(PlanCase{"a complete pallet walks the player into the forklift", Harbour(1, 1), "board",
                               "Forklift", kForklift},
                      PlanCase{"feeding comes before a pallet still filling", Feeding(Harbour(1, 0)), "fetch",
                               "BarrelSource", kSource},
                      PlanCase{"with nothing else to do a part pallet is hauled", Harbour(1, 0), "board",
                               "Forklift", kForklift},
                      PlanCase{"at the wheel, empty forks go to the stack", Driving(Harbour(1, 1), 0), "load",
                               "Line/Pallets", kPallets},
                      PlanCase{"at the wheel, a load goes to the zone that takes it",
                               Driving(Harbour(0, 0), 6), "unload", "Crane/DropZone", kDropZone},
                      PlanCase{"at the wheel, an affordable site sends the player out",
                               Driving(WithSiteA(Harbour(1, 1)), 0), "leave", "Forklift", std::nullopt},
                      PlanCase{"at the wheel with nothing to haul, the player gets out",
                               Driving(Harbour(0, 0), 0), "leave", "Forklift", std::nullopt},
                      PlanCase{"a pallet no zone takes is waited on", WithoutZones(Harbour(2, 2)), "wait",
                               "Line/Pallets", std::nullopt},
                      PlanCase{"a waiting car's gun is picked before hauling", AtPump(Harbour(1, 1), false),
                               "pump", "Station/Pump1", kPick},
                      PlanCase{"a held gun is plugged before anything else", AtPump(Sandbox(), true), "plug",
                               "Station/Pump1", kPlug}));

// With 100 in the tank the player looks for a rig, while 2000 leaves nothing to do and an empty
// target. The driving rows differ just in where the truck is: at kTruck it heads for the hole, and
// 1 unit from the hole it stays and drills.
INSTANTIATE_TEST_SUITE_P(
    OilField, PlanRules,
    ::testing::Values(
        PlanCase{"a dry tank sends the player into a standing truck", Field(true, 100.0f), "mount",
                 "Shop/Driller", kTruck},
        PlanCase{"without a truck the garage makes one", Field(false, 100.0f), "garage", "DrillerGarage",
                 kGarageZone},
        PlanCase{"oil enough in reach drills nothing", Field(true, 2000.0f), "wait", "", std::nullopt},
        PlanCase{"at the wheel the truck goes to the nearest free hole", AtTheWheel(kTruck), "drive",
                 "Shop/Driller", kHoleOnField},
        PlanCase{"over the hole the drill button is pressed", AtTheWheel(kHoleOnField + glm::vec3(1, 0, 0)),
                 "drill", "Shop/Driller", std::nullopt},
        PlanCase{"a held hose goes to the tank", HoldingHose(), "hose", "OilTank", kTank}));

TEST(PlanForklift, LeavingPressesTheExitButtonAndAMissingZoneIsNamed) {
    EXPECT_EQ(Plan(Driving(Harbour(0, 0), 0)).press, "Canvas/ExitButton");
    const Decision stuck = Plan(WithoutZones(Harbour(2, 2)));
    // Compared in full, because the reason has to carry the count, the product and the stack's
    // name.
    EXPECT_EQ(stuck.reason, "2 pallets of Green wait at Line/Pallets, and no drop zone in sight takes Green");
    Sighting full = Harbour(2, 2);
    // The zone still takes Green but has no room, which must read differently from having no zone
    // for Green.
    full.zones.front().room = false;
    EXPECT_NE(Plan(full).reason.find("every zone taking Green is full"), std::string::npos)
        << Plan(full).reason;
}

TEST(PlanUnloading, AStartedUnloadGoesOnUntilThePlaceTakesNoMore) {
    // Four barrels fill neither the capacity of 5 nor the room of 9, so without a decision in
    // force the planner keeps fetching.
    const Sighting partLoad = Carrying(Hole(9), 4);
    EXPECT_EQ(Plan(partLoad).goal, "fetch");
    const Decision feeding{"feed", "InputHole", "", kHole};
    // The second argument is the decision in force. An unload begun at this hole goes on with the
    // same part load, so the player doesn't turn back to the source after each product handed
    // over.
    const Decision next = Plan(partLoad, feeding);
    EXPECT_EQ(next.goal, "feed");
    EXPECT_EQ(next.target, "InputHole");
    // Another place's unload does not hold this one.
    EXPECT_EQ(Plan(partLoad, Decision{"feed", "Elsewhere", "", kHole}).goal, "fetch");
}

TEST(PlanUpgrades, APadDueALookIsVisitedAndAnAffordableRowBought) {
    // The memory names the pads due a look. Without it the same sighting gives a wait, as checked
    // below.
    const PlanMemory due{{"Shop/Pad"}};
    const Decision browse = Plan(Upgrades(false, 0), {}, due);
    EXPECT_EQ(browse.goal, "browse");
    EXPECT_EQ(browse.destination, kUpgrader);
    // Looked at lately: nothing to do there.
    EXPECT_EQ(Plan(Upgrades(false, 0)).goal, "wait");

    // The price of 300 is within the balance of 400, so the row is bought by pressing its button.
    const Decision buy = Plan(Upgrades(true, 300), {}, due);
    EXPECT_EQ(buy.goal, "upgrade");
    EXPECT_EQ(buy.target, "Capacity");
    EXPECT_EQ(buy.press, "Canvas/Popup/Row/Buy");
    // Where the character stands: it stays on the pad that holds the popup open.
    EXPECT_EQ(buy.destination, glm::vec3(0.0f));
    // 500 exceeds the balance of 400, so no button may be pressed even though the row is listed.
    EXPECT_TRUE(Plan(Upgrades(true, 500), {}, due).press.empty());
}

TEST(PlanWait, AWaitNamesWhatIsMissing) {
    // A balance of 10 rules out A's 100, and with no source C's barrels can't be had, so the
    // reason must name both the missing products and the missing source.
    const Decision noSource = Plan(WithoutSources(WithMoney(Sandbox(), 10)));
    EXPECT_NE(noSource.reason.find("Sandbox/C wants 3 Barrel"), std::string::npos) << noSource.reason;
    EXPECT_NE(noSource.reason.find("no source"), std::string::npos) << noSource.reason;

    Sighting poor = WithMoney(Sandbox(), 10);
    // Drops C, the last site, so that A's price is the one thing left to explain the wait.
    poor.sites.pop_back();
    const Decision broke = Plan(poor);
    EXPECT_EQ(broke.target, "Sandbox/A");
    EXPECT_EQ(broke.reason, "Sandbox/A needs 100, the balance is 10");

    // An empty sighting, without even a player, must still give a decision with a reason.
    EXPECT_EQ(Plan(Sighting{}).reason, "no open site in sight");
}

}  // namespace
