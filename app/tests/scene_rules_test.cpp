/*
 * Feeds small scenes to the validator and checks what the game's own rules say about them. The
 * builder functions produce scene text with one detail left open, so that a broken scene and its
 * mended twin can come from the same code and differ in little else. The first test walks a table
 * of such pairs and uses Matching to pick the findings of one severity by a piece of their
 * message. The other two go through the program's check command: one compares lenient and strict
 * output on a single slip, the other checks the scenes that ship with the game.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "app_test_support.h"
#include "platform/scenefile/scene_file.h"

namespace app {
namespace {

using platform::SceneFileProblem;
using platform::SceneFileResult;

// Selects the list a finding is expected in: `warnings` for Warning, `problems` for Refusal. A
// scene with nothing but warnings still passes a plain check.
enum class Kind { Warning, Refusal };

// One authoring slip the game's rules catch: the scene with it, the same scene mended, and what is said.
struct RuleCase {
    // Shown in the failure trace, so it should say what is wrong with the broken scene.
    const char* what;
    std::string broken;
    std::string mended;
    Kind kind;
    // Place of the finding as a JSON pointer with indexes from 0:
    // /objects/0/children/1/components/0 is the first component of the second child of the first
    // object.
    std::string path;
    // A piece of the message that belongs to this rule alone. It also has to be absent from the
    // mended scene, so a fragment that other rules share would make the case fail or prove
    // nothing.
    std::string fragment;
};

// Both arguments are pasted in as raw JSON and must be complete arrays, brackets included. Nothing
// is escaped.
std::string Scene(const std::string& objects, const std::string& assets = "[]") {
    return R"({"assets": )" + assets + R"(, "objects": )" + objects + "}";
}

// The findings of `result` of one kind whose message holds `fragment`, as "path: message".
std::vector<std::string> Matching(const SceneFileResult& result, Kind kind, const std::string& fragment) {
    std::vector<std::string> found;
    for (const SceneFileProblem& finding : kind == Kind::Warning ? result.warnings : result.problems) {
        // An empty fragment is found in every string, so passing "" returns all findings of that
        // kind. The failure message in the table test uses this.
        if (finding.message.find(fragment) != std::string::npos)
            found.push_back(finding.jsonPath + ": " + finding.message);
    }
    return found;
}

// Both stacks are permanent and sit under the same Building, so only the second one's name
// decides: "Stack" repeats the first and is refused, "Stack2" is not. The finding is expected on
// the second child, the one that repeats the name.
std::string BuildingWithStacks(const char* second) {
    return Scene(std::string(R"([{"name": "Hall", "components": [{"type": "Building"}], "children": [
        {"name": "Stack", "components": [{"type": "ProductContainer", "fields": {"isPermanent": true}},
                                         {"type": "FactorySequencer"}]},
        {"name": ")") +
                 second + R"(", "components": [{"type": "ProductContainer", "fields": {"isPermanent": true}},
                                         {"type": "FactorySequencer"}]}]}])");
}

// The same clash as with the stacks, here between two Constructor sites below one Building: "Belt"
// twice is refused, "Belt" and "Belt2" are accepted.
std::string SitesNamed(const char* second) {
    return Scene(std::string(R"([{"name": "Hall", "components": [{"type": "Building"}], "children": [
        {"name": "Belt", "components": [{"type": "Constructor"}]},
        {"name": ")") +
                 second + R"(", "components": [{"type": "Constructor"}]}]}])");
}

// `layout` is the component type that arranges the hole's container. The arm only refers to that
// object, yet the finding is expected on the arm's reference and not on the hole.
std::string ArmWithHoleLayout(const char* layout) {
    return Scene(std::string(R"([{"name": "Arm", "components": [
        {"type": "RoboticArm", "fields": {"inholeProductContainer": {"object": "Hole"}}}]},
        {"name": "Hole", "components": [{"type": "InholeProductContainer"}, {"type": ")") +
                 layout + R"("}]}])");
}

// Puts the pallet stack below the machine or beside it as a second root object. The reference has
// to change together with the place, "OutputMachine_Green/Pallets" against "Pallets", or it would
// name an object that is not there.
std::string MachineWithPallets(bool below) {
    const std::string pallets =
        R"({"name": "Pallets", "components": [{"type": "ProductContainer"}, {"type": "CarryProductSequencer"}]})";
    return Scene(std::string(R"([{"name": "OutputMachine_Green", "components": [
        {"type": "OutputMachine", "fields": {"palletteContainer": {"object": ")") +
                 (below ? "OutputMachine_Green/Pallets" : "Pallets") + R"("}}}], "children": [)" +
                 (below ? pallets : "") + "]}" + (below ? "" : ", " + pallets) + "]");
}

// The machines stand under different parents and no Building is involved, which shows that their
// names must differ across the whole file and not just within one branch. The second machine gets
// the finding.
std::string MachinesNamed(const char* second) {
    return Scene(std::string(R"([{"name": "Line1", "children": [
        {"name": "OutputMachine_Green", "components": [{"type": "OutputMachine"}]}]},
        {"name": "Line2", "children": [{"name": ")") +
                 second + R"(", "components": [{"type": "OutputMachine"}]}]}])");
}

// Only the asset's type changes, from a definition without a price to a priced one. The field
// refers to it by the last part of its path, "GreenBarrel" for "Products/GreenBarrel". The
// ExitButton is there so that the rule about a missing one stays quiet.
std::string ForksCarrying(const char* definitionType) {
    return Scene(R"([{"name": "Forklift", "components": [{"type": "Forklift"}], "children": [
        {"name": "Forks", "components": [{"type": "ForkliftHolder", "fields": {
          "greenProductDefinition": {"asset": "GreenBarrel"}}}]}]},
        {"name": "ExitButton"}])",
                 std::string(R"([{"path": "Products/GreenBarrel", "type": ")") + definitionType +
                     R"(", "fields": {}}])");
}

// The box is 2 m wide and centred on `boxX`. At 0 it spans -1 to 1 and holds the player's start at
// the origin, and at 5 it spans 4 to 6 and leaves it free. It is not marked as a trigger, so it
// counts as solid.
std::string PlayerBeside(float boxX) {
    return Scene(R"([{"name": "Player", "components": [{"type": "PlayerOil", "fields": {
        "initialPos": {"x": 0, "y": 0, "z": 0}}}]},
        {"name": "Tank", "position": {"x": )" +
                 std::to_string(boxX) + R"(, "y": 1, "z": 0}, "components": [
          {"type": "BoxCollider", "fields": {"size": {"x": 2, "y": 2, "z": 2}}}]}])");
}

// The Lodge's nearest Building is Shop. Gate shares it, while Belt belongs to the nested building
// Hall. Depending on "Shop/Hall/Belt" therefore crosses into another building and gives the
// warning, and "Shop/Gate" does not.
std::string LodgeWaitingFor(const char* site) {
    return Scene(std::string(R"([{"name": "Shop", "components": [{"type": "Building"}], "children": [
        {"name": "Hall", "components": [{"type": "Building"}], "children": [
          {"name": "Belt", "components": [{"type": "Constructor"}]}]},
        {"name": "Gate", "components": [{"type": "Constructor"}]},
        {"name": "Lodge", "components": [{"type": "Constructor"}, {"type": "ConstructorDependency", "fields": {
          "constructors": [{"object": ")") +
                 site + R"("}]}}]}]}])");
}

std::string ForkliftExitAt(float x) {
    return Scene(R"([{"name": "Forklift", "components": [
        {"type": "Forklift", "fields": {"exitPosition": {"object": "Forklift/Exit"}}},
        {"type": "BoxCollider", "fields": {"size": {"x": 1.6, "y": 2, "z": 3}}}], "children": [
        {"name": "Exit", "position": {"x": )" +
                 std::to_string(x) + R"(, "y": 0, "z": 0}}]}, {"name": "ExitButton"}])");
}

// An upgrader whose second level has `rewardPrice`, its pad opening a popup of class `popupType`.
std::string UpgraderPricedForVideo(int rewardPrice, const char* popupType) {
    // Written out whole because Scene() has no place for templates. The pad's `resourcePath` names
    // the Popup template, and that one takes its rows from the Row template. The first level keeps
    // the reward price -1, so any finding concerns the second.
    return std::string(R"({"templates": [{"path": "Popup", "object": {"name": "Popup", "components": [
        {"type": ")") +
           popupType +
           R"(", "fields": {"insideRect": {"object": "Popup/In"}, "contents": {"object": "Popup/In"},
          "upgradesPopupItemTemplate": {"template": "Row", "component": "UpgradesPopupItem"}}}],
        "children": [{"name": "In", "components": [{"type": "RectTransform"}]}]}},
      {"path": "Row", "object": {"name": "Row", "components": [{"type": "RectTransform"},
        {"type": "UpgradesPopupItem", "fields": {"buyButton": {"object": "Row/Buy"}}}],
        "children": [{"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}}],
      "objects": [{"name": "Upgrader", "components": [{"type": "Upgrader", "fields": {"upgrades": [
        {"id": "speed", "infos": [{"price": 100, "rewardPrice": -1}, {"price": 200, "rewardPrice": )" +
           std::to_string(rewardPrice) + R"(}]}]}}],
        "children": [{"name": "Pad", "components": [
          {"type": "UpgradePopupInteractor", "fields": {"resourcePath": "Popup"}}]}]}]})";
}

// A manager's line of workers with `extra` beside them (nothing when empty).
std::string WorkerLineWith(const char* manager, const char* extra) {
    // Looks at the first character, so "" gives an empty list of children. The pointer itself must
    // not be null.
    const std::string child = *extra ? std::string(R"({"name": ")") + extra + R"("})" : "";
    // Turned into a std::string because comparing two char pointers with == would compare
    // addresses and not the text. Here the line of workers is a separate object, Queue, so the
    // extra child goes below that and not below the manager.
    if (std::string(manager) == "PumperManager")
        return Scene(R"([{"name": "Crew", "components": [{"type": "PumperManager", "fields": {
            "actorQueue": {"object": "Queue", "component": "ActorQueue"}}}]},
          {"name": "Queue", "components": [{"type": "ActorQueue"}], "children": [)" +
                     child + "]}]");
    // Any other manager name also ends up here, with the barrel manager's type written into the
    // scene. This manager refers to its own object as the queue, so its direct children are the
    // line.
    return Scene(R"([{"name": "Workers", "components": [{"type": "BarrelEmplyeeManager", "fields": {
        "actorWaitQueue": {"object": "Workers"}}}], "children": [)" +
                 child + "]}]");
}

// A driller whose canvas button calls `operation` on it.
std::string DrillerButtonCalling(const char* operation) {
    // The button, its target and the wiring are the same in both versions, and only the called
    // operation differs. A button that calls "Exit" thus shows that having some button on the
    // driller is not enough.
    return Scene(std::string(R"([{"name": "Driller", "components": [{"type": "Driller"}], "children": [
        {"name": "DrillButton", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": {"object": "Driller", "component": "Driller"}, "operation": ")") +
                 operation + R"("}]}}]}]}])");
}

// Pasted without quotes, so `speed` must be the text of a JSON number, such as "0" or "1".
std::string GameSpeed(const char* speed) {
    return Scene(std::string(R"([{"name": "Config", "components": [{"type": "FieldsConfig", "fields": {
        "gameSpeed": )") +
                 speed + "}}]}]");
}

// A field at x = `areaX` whose holes reach 16 m, in a shop fenced from -20 to 20 both ways.
std::string FieldAt(int areaX) {
    // The fence is given by two corner objects and not by one box. With the field at 10 the holes
    // reach 10 + 16 = 26, past the edge at 20. With the field at 0 they reach 16 and stay inside.
    return Scene(R"([{"name": "Shop", "components": [{"type": "OilShop", "fields": {
        "boundaries": {"object": "Shop/Fence"}}}], "children": [
        {"name": "Fence", "children": [
          {"name": "SouthWest", "position": {"x": -20, "y": 0, "z": -20}, "components": [{"type": "BoxCollider"}]},
          {"name": "NorthEast", "position": {"x": 20, "y": 0, "z": 20}, "components": [{"type": "BoxCollider"}]}]},
        {"name": "Field", "position": {"x": )" +
                 std::to_string(areaX) + R"(, "y": 0, "z": 0}, "components": [
          {"type": "PetrolHolesArea", "fields": {"maxDistanceFromCenter": 16}}]}]}])");
}

// A station whose cars come in along x from -10 to 10, its trigger box centred at x = `triggerX`.
std::string StationTriggerAt(int triggerX) {
    // The trigger is 4 m long in x. Centred at 30 it covers 28 to 32 and misses the way, which
    // ends at 10. Centred at 10 it covers 8 to 12 and takes in that end.
    return Scene(R"([{"name": "Station", "components": [
        {"type": "GasStation", "fields": {"pathEntry": {"object": "Way", "component": "SplinePath"}}},
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": {"x": 4, "y": 3, "z": 4},
          "center": {"x": )" +
                 std::to_string(triggerX) + R"(, "y": 1.5, "z": 0}}}]},
        {"name": "Way", "components": [{"type": "SplinePath", "fields": {"controlPoints": [
          {"x": -10, "y": 0, "z": 0}, {"x": 0, "y": 0, "z": 0}, {"x": 10, "y": 0, "z": 0}]}}]}])");
}

// A pump whose pick-up trigger, 1.5 m across, stands `x` m along and 2 m aside of it.
std::string PumpPickAt(int x) {
    // The reach is measured to the trigger's far corner. For x = -3 that corner is 3 + 0.75 = 3.75
    // along and 2 + 0.75 = 2.75 aside, and the root of 14.0625 + 7.5625 is about 4.65, the figure
    // in the expected message. For x = -1 it is about 3.26, which passes.
    return Scene(R"([{"name": "Pump", "components": [{"type": "Pump", "fields": {
        "EmployeePickPoint": {"object": "Pump/Pick", "component": "PumpTrigger"}}}], "children": [
        {"name": "Pick", "position": {"x": )" +
                 std::to_string(x) + R"(, "y": 0, "z": -2}, "components": [{"type": "PumpTrigger"},
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": {"x": 1.5, "y": 2, "z": 1.5}}}]}]}])");
}

// `definitions` is a JSON array pasted as it is. The EmptyBarrel asset is declared in both
// versions, so the mended one has something to refer to and the broken one fails only because its
// list is empty.
std::string HoleAskingFor(const char* definitions) {
    return Scene(
        std::string(
            R"([{"name": "Hole", "components": [{"type": "SupplyDemander"}, {"type": "ActorDemandJob"},
        {"type": "ProductAllocater", "fields": {"definitions": )") +
            definitions + R"(}}, {"type": "ProductContainer"}, {"type": "FactorySequencer"}]}])",
        R"([{"path": "Products/EmptyBarrel", "type": "ProductDefinition", "fields": {}}])");
}

std::string GarageBesideTankWith(int sockets) {
    std::string connections;
    // Joins empty entries with commas: 3 sockets give "{}, {}, {}" and 0 would give an empty list.
    // For a garage that lets out 2 drillers the rule wants 3 sockets, so 2 is the largest count
    // that still fails.
    for (int i = 0; i < sockets; ++i)
        connections += std::string(i ? ", " : "") + "{}";
    return Scene(R"([{"name": "Field", "children": [
        {"name": "Garage", "components": [{"type": "DrillerGarage", "fields": {"maxDrillerAmount": 2}}]},
        {"name": "Tank", "components": [{"type": "OilTank", "fields": {"connections": [)" +
                 connections + "]}}]}]}]");
}

// Each pair proves two things: that the rule speaks once, at the right place and severity, and
// that it falls silent when the slip is gone. A new rule needs only a new row here, and a builder
// function if its two scenes are long.
TEST(GameSceneRules, EachSlipIsFoundAndTheMendedSceneIsQuiet) {
    // The validator is called directly here and not through the program, so the game's component
    // types and their rules have to be registered first.
    RegisterGameTypes();
    // Pairs that differ in structure, such as an added parent, are written in place, and the
    // others come from a builder. In the helper popup case the price stays 50 on both sides and
    // the popup's class is the mend, since a reward price is allowed where a video goes with it.
    const std::vector<RuleCase> cases = {
        {"a pad that is not permanent never loads what was paid",
         Scene(R"([{"name": "Site", "components": [{"type": "Constructor"}], "children": [
           {"name": "Pad", "components": [{"type": "MoneyInteractor", "fields": {"isPermanent": false}}]}]}])"),
         Scene(R"([{"name": "Site", "components": [{"type": "Constructor"}], "children": [
           {"name": "Pad", "components": [{"type": "MoneyInteractor", "fields": {"isPermanent": true}}]}]}])"),
         Kind::Warning, "/objects/0/children/0/components/0/fields/isPermanent", "needs 'isPermanent' true"},
        {"two permanent containers of one name in one building share a key", BuildingWithStacks("Stack"),
         BuildingWithStacks("Stack2"), Kind::Refusal, "/objects/0/children/1/components/0",
         "within the same building 'Hall'"},
        {"two sites of one name in one building share a key", SitesNamed("Belt"), SitesNamed("Belt2"),
         Kind::Refusal, "/objects/0/children/1/components/0", "under one key"},
        {"an arm's hole whose layout never settles a barrel",
         ArmWithHoleLayout("SimpleProductContainerSequencer"), ArmWithHoleLayout("FactorySequencer"),
         Kind::Warning, "/objects/0/components/0/fields/inholeProductContainer", "never settles one"},
        {"a gas drop zone away from its station",
         Scene(R"([{"name": "Station", "components": [{"type": "GasStation"}]},
                   {"name": "GasDropZone", "tag": "GasDropZone"}])"),
         Scene(R"([{"name": "Station", "components": [{"type": "GasStation"}], "children": [
                   {"name": "GasDropZone", "tag": "GasDropZone"}]}])"),
         Kind::Warning, "/objects/1/tag", "tagged 'GasDropZone' needs a GasStation on it or an ancestor"},
        {"the tire factory's tag on a child of the factory",
         Scene(R"([{"name": "Tires", "components": [{"type": "TireFactory"}], "children": [
                   {"name": "Door", "tag": "TireFactory"}]}])"),
         Scene(R"([{"name": "Tires", "tag": "TireFactory", "components": [{"type": "TireFactory"}]}])"),
         Kind::Warning, "/objects/0/children/0/tag", "needs a TireFactory on the same object"},
        {"a machine's pallet stack outside the machine", MachineWithPallets(false), MachineWithPallets(true),
         Kind::Warning, "/objects/0/components/0/fields/palletteContainer", "or one below it"},
        {"an unpriced kind the forks take to the crane", ForksCarrying("ProductDefinition"),
         ForksCarrying("PricedProductDefinition"), Kind::Warning,
         "/objects/0/children/0/components/0/fields/greenProductDefinition", "has no price"},
        {"a forklift in a scene without the exit button",
         Scene(R"([{"name": "Forklift", "components": [{"type": "Forklift"}]}])"),
         Scene(R"([{"name": "Forklift", "components": [{"type": "Forklift"}]},
                   {"name": "Hud", "children": [{"name": "ExitButton"}]}])"),
         Kind::Warning, "/objects/0/components/0", "named \"ExitButton\""},
        {"a permanent container beside a stack that saves its count",
         Scene(
             R"([{"name": "Stack", "components": [{"type": "ProductContainer", "fields": {"isPermanent": true}},
                   {"type": "PalletteFactorySequencer", "fields": {"saveData": true}}]}])"),
         Scene(
             R"([{"name": "Stack", "components": [{"type": "ProductContainer", "fields": {"isPermanent": false}},
                   {"type": "PalletteFactorySequencer", "fields": {"saveData": true}}]}])"),
         Kind::Refusal, "/objects/0/components/1/fields/saveData", "would double at every start"},
        {"a money stack with no Building above it",
         Scene(R"([{"name": "Shop", "components": [{"type": "OilShop"}], "children": [
                   {"name": "Money", "components": [{"type": "MoneyStackerGeneric"}]}]}])"),
         Scene(R"([{"name": "Shop", "components": [{"type": "OilShop"}], "children": [
                   {"name": "Crane", "components": [{"type": "Building"}], "children": [
                     {"name": "Money", "components": [{"type": "MoneyStackerGeneric"}]}]}]}])"),
         Kind::Warning, "/objects/0/children/0/components/0",
         "needs a Building on its object or an ancestor"},
        {"two output machines of one name anywhere in the file", MachinesNamed("OutputMachine_Green"),
         MachinesNamed("OutputMachine_Gas"), Kind::Refusal, "/objects/1/children/0/components/0",
         "in this file"},
        {"a dependency on a site its building never refreshes", LodgeWaitingFor("Shop/Hall/Belt"),
         LodgeWaitingFor("Shop/Gate"), Kind::Warning,
         "/objects/0/children/2/components/1/fields/constructors/0", "only after a restart"},
        {"a forklift that puts the player down against itself", ForkliftExitAt(-1.2f), ForkliftExitAt(-2.6f),
         Kind::Warning, "/objects/0/components/0/fields/exitPosition", "enter again at once"},
        {"a demander whose allocator names no product", HoleAskingFor("[]"),
         HoleAskingFor(R"([{"asset": "EmptyBarrel"}])"), Kind::Warning, "/objects/0/components/0",
         "names none"},
        {"a tank with fewer hose sockets than the garage lets out drillers", GarageBesideTankWith(2),
         GarageBesideTankWith(3), Kind::Warning, "/objects/0/children/0/components/0/fields/maxDrillerAmount",
         "it needs at least 3"},
        {"a start position inside a solid collider", PlayerBeside(0.0f), PlayerBeside(5.0f), Kind::Warning,
         "/objects/0/components/0/fields/initialPos", "inside the solid collider of 'Tank'"},
        {"a driller no button drills with", DrillerButtonCalling("Exit"), DrillerButtonCalling("Construct"),
         Kind::Warning, "/objects/0/components/0", "no button in driller 'Driller' calls its Construct"},
        {"a driller site, which hides the player for good",
         Scene(
             R"([{"name": "Garage", "children": [{"name": "Truck", "components": [{"type": "DrillerConstructor"}]}]}])"),
         Scene(
             R"([{"name": "Garage", "children": [{"name": "Truck", "components": [{"type": "Constructor"}]}]}])"),
         Kind::Warning, "/objects/0/children/0/components/0", "DrillerConstructor 'Truck' hides the player"},
        {"a game speed that stands the game still", GameSpeed("0"), GameSpeed("1"), Kind::Warning,
         "/objects/0/components/0/fields/gameSpeed", "is not above 0: the game stands still"},
        {"a petrol field reaching past the fence", FieldAt(10), FieldAt(0), Kind::Warning,
         "/objects/0/children/1/components/0/fields/maxDistanceFromCenter",
         "lays holes up to 16 m from (10, 0), past the fence 'Fence' (x -20..20, z -20..20)"},
        {"a station trigger off the cars' way in", StationTriggerAt(30), StationTriggerAt(10), Kind::Warning,
         "/objects/0/components/0/fields/pathEntry", "only one car would ever come"},
        {"a pump's pick-up trigger reaching past the gun's hose", PumpPickAt(-3), PumpPickAt(-1),
         Kind::Warning, "/objects/0/components/0/fields/EmployeePickPoint", "'Pick' reaches 4.65 m from it"},
        {"a plain upgrader that sells a level at its reward price",
         UpgraderPricedForVideo(50, "UpgradesPopup"), UpgraderPricedForVideo(-1, "UpgradesPopup"),
         Kind::Warning, "/objects/0/children/0/components/0",
         "upgrader 'Upgrader' sells level 2 of 'speed' for the reward price 50"},
        {"a helper popup's reward price is its video's", UpgraderPricedForVideo(50, "UpgradesPopup"),
         UpgraderPricedForVideo(50, "HelperUpgradesPopup"), Kind::Warning,
         "/objects/0/children/0/components/0", "with no video: write -1"},
        {"something beside the barrel workers under their line",
         WorkerLineWith("BarrelEmplyeeManager", "Sign"), WorkerLineWith("BarrelEmplyeeManager", ""),
         Kind::Warning, "/objects/0/components/0", "its child 'Sign' is not a worker"},
        {"something beside the pump workers under their queue", WorkerLineWith("PumperManager", "Lamp"),
         WorkerLineWith("PumperManager", ""), Kind::Warning, "/objects/0/components/0",
         "its child 'Lamp' is not a worker"},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.what);
        // The text is passed in directly, and "rules.json" serves as its name; the test writes no
        // such file.
        const SceneFileResult broken = platform::ValidateSceneText(rule.broken, "rules.json");
        const std::vector<std::string> found = Matching(broken, rule.kind, rule.fragment);
        // Exactly one finding is required, which also makes found[0] valid below. A failure ends
        // the whole test, so later rows are not tried, and all findings of both kinds are printed
        // to show what was said instead.
        ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found) << "\namong "
                                    << ::testing::PrintToString(Matching(broken, Kind::Warning, ""))
                                    << ::testing::PrintToString(Matching(broken, Kind::Refusal, ""));
        // The colon closes the path. Without it, "/objects/0/components/0" would also accept a
        // finding that sits deeper, at "/objects/0/components/0/fields/gameSpeed".
        EXPECT_TRUE(found[0].starts_with(rule.path + ": ")) << found[0];
        const Kind other = rule.kind == Kind::Warning ? Kind::Refusal : Kind::Warning;
        EXPECT_TRUE(Matching(broken, other, rule.fragment).empty()) << "said once, at its own severity";
        const SceneFileResult mended = platform::ValidateSceneText(rule.mended, "rules.json");
        // Only this rule has to be silent. The mended scenes are kept small and may still draw
        // findings from other rules. Both kinds are looked at, so the message cannot slip through
        // at the other severity.
        EXPECT_TRUE(Matching(mended, Kind::Warning, rule.fragment).empty());
        EXPECT_TRUE(Matching(mended, Kind::Refusal, rule.fragment).empty());
    }
}

TEST(GameSceneRules, CheckShowsWarningsAndStrictRefusesThem) {
    testing::TempDir dir;
    const std::string file = (dir / "pad.json").string();
    // Breaks one warning rule and no other. The outputs below are compared whole, so a second
    // finding in this scene would fail the test.
    testing::WriteBytes(file,
                        Scene(R"([{"name": "Site", "components": [{"type": "Constructor"}], "children": [
        {"name": "Pad", "components": [{"type": "MoneyInteractor", "fields": {"isPermanent": false}}]}]}])"));
    // The lenient form of the finding, with the word "warning:" between the path and the message.
    // Under --strict the same finding is printed without that word.
    const std::string line =
        file +
        ": /objects/0/children/0/components/0/fields/isPermanent: warning: MoneyInteractor "
        "needs 'isPermanent' true\n";

    const testing::Invocation lenient = testing::Invoke({"check", file});
    EXPECT_EQ(lenient.code, 0);
    // A warning is listed, yet the file still counts as ok and the exit code stays 0.
    EXPECT_EQ(lenient.out, line + file + ": ok (1 warning)\n");
    EXPECT_EQ(lenient.err, "");

    const testing::Invocation strict = testing::Invoke({"check", "--strict", file});
    // The same file now fails: the finding is treated as a problem, the code becomes 3 and a
    // summary goes to stderr, while the finding itself stays on stdout.
    EXPECT_EQ(strict.code, 3);
    EXPECT_EQ(strict.out,
              file +
                  ": /objects/0/children/0/components/0/fields/isPermanent: MoneyInteractor needs "
                  "'isPermanent' true\n");
    EXPECT_EQ(strict.err, "oilport: 1 problem in 1 of 1 file\n");
}

TEST(GameSceneRules, EveryShippedSceneIsSoundAndTheDefaultOneUnderStrict) {
    const std::filesystem::path scenes = std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scenes";
    std::vector<std::string> args = {"check"};
    // Looks only at the folder itself and not at subfolders. The order of a directory listing is
    // not fixed, which does not matter because all the files go into a single check.
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() == ".json")
            args.push_back(entry.path().string());
    }
    // "check" already takes one place, so more than 2 means at least two scenes were found. An
    // empty or wrong folder would otherwise leave nothing to check.
    ASSERT_GT(args.size(), 2u);
    const testing::Invocation checked = testing::Invoke(args);
    EXPECT_EQ(checked.code, 0) << checked.out;
    // Demo scenes may break a warning rule on purpose; the scene a fresh install plays may not.
    const testing::Invocation strict =
        testing::Invoke({"check", "--strict", (scenes / "default.json").string()});
    EXPECT_EQ(strict.code, 0) << strict.out;
}

}  // namespace
}  // namespace app
