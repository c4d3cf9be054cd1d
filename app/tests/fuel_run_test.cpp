// Plays the shipped fuel scene through the program: a car served at the pump, the station's upgrade and a
// dry station, the car wash, and the empty-barrel belt with its drop platform.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// gtest builds a new fixture for each test, so every test has its own mDir. Runs inside one test
// share fuel.sqlite3 there, which makes a second Run a restart over what the first one saved.
class FuelRun : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// Runs the fuel scene over the test's store with `script`; `name` names its events and log.
    void Run(const std::string& script, const std::string& name) {
        WriteBytes(mDir / (name + ".script.json"), script);
        const testing::Invocation run = Invoke(
            {"run", "--quiet", "--scene", "fuel", "--store", Path("fuel.sqlite3"), "--script",
             Path(name + ".script.json"), "--events", Path(name + ".events"), "--log", Path(name + ".log")});
        // ASSERT returns only from Run, not from the calling test, whose own checks still follow.
        ASSERT_EQ(run.code, 0) << run.err;
    }
    std::optional<std::string> Stored(const std::string& key) {
        return testing::StoredText(Path("fuel.sqlite3"), key);
    }
    /// A key never written reads as 0, as the game reads it.
    int StoredInt(const std::string& key) { return std::stoi(Stored(key).value_or("0")); }
    // A missing key reads as -1, so a check for 0 passes only when a zero was really stored.
    float StoredFloat(const std::string& key) { return std::stof(Stored(key).value_or("-1")); }
    void Set(const std::string& key, const std::string& type, const std::string& value) {
        const testing::Invocation set =
            Invoke({"prefs", "--store", Path("fuel.sqlite3"), "set", key, type, value});
        ASSERT_EQ(set.code, 0) << set.err;
    }
    /// Line index of the first log line of run `name` holding `text`; npos when none does.
    size_t LogLine(const std::string& name, const std::string& text) {
        const std::string log = ReadBytes(mDir / (name + ".log"));
        // Only the first match counts. The newlines before it give a zero-based line number, so a
        // match in the third line yields 2.
        const size_t at = log.find(text);
        return at == std::string::npos ? at
                                       : static_cast<size_t>(std::count(log.begin(), log.begin() + at, '\n'));
    }
    /// The buildings the "Construction" events of run `name` report.
    std::vector<std::string> Constructions(const std::string& name) {
        std::vector<std::string> built;
        const std::string text = ReadBytes(mDir / (name + ".events"));
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            const nlohmann::json event = nlohmann::json::parse(text.substr(start, end - start));
            // params is a list of [name, value] pairs, so [0][1] is the value of the first pair:
            // [["progress", 0]] would give 0.
            if (event["service"] == "publisher" && event["name"] == "Construction")
                built.push_back(event["params"][0][1].get<std::string>());
            start = end + 1;
        }
        return built;
    }

    TempDir mDir;
};

constexpr const char* kStock = "Fuel_GasStationGasStationOilAmount";
constexpr const char* kLevel = "Fuel_GasStationOilTankLevel";
constexpr const char* kPumpStack = "MoneyStacker_Fuel_PumpStack_total_money";

// At second 1 the player stands at z 12, where the gun is picked, and at 1.5 at z 8, where it is
// plugged. No car is waiting yet, so both are refused. The same two moves at 7 and 7.5 then serve
// the car.
TEST_F(FuelRun, APickAndPlugServeTheWaitingCarAndTheStackPaysOut) {
    Run(R"({"steps": [
        {"at": 1, "place": [17, 0, 12]},
        {"at": 1.5, "place": [17, 0, 8]},
        {"at": 2, "place": [0, 0, 0]},
        {"at": 7, "place": [17, 0, 12]},
        {"at": 7.5, "place": [17, 0, 8]},
        {"at": 8, "place": [0, 0, 0]},
        {"at": 19, "quit": true}]})",
        "serve");
    EXPECT_EQ(StoredInt(kPumpStack), 125);
    EXPECT_NEAR(StoredFloat(kStock), 80.0f, 0.01f);
    const size_t refusedPick = LogLine("serve", "[FUEL] Pump: pick refused");
    const size_t refusedPlug = LogLine("serve", "[FUEL] Pump: plug refused");
    const size_t waiting = LogLine("serve", "[FUEL] Pump: car waiting");
    const size_t picked = LogLine("serve", "[FUEL] Pump: gun picked");
    const size_t plugged = LogLine("serve", "[FUEL] Pump: gun plugged");
    const size_t full = LogLine("serve", "[FUEL] Pump: car full, 125 paid");
    // npos is the largest size_t, so a missing message fails the comparison in which it stands on
    // the left. With full known to be found, the chain below proves that all six messages were
    // logged.
    ASSERT_NE(full, std::string::npos) << ReadBytes(mDir / "serve.log");
    EXPECT_LT(refusedPick, waiting);
    EXPECT_LT(refusedPlug, waiting);
    EXPECT_LT(waiting, picked);
    EXPECT_LT(picked, plugged);
    EXPECT_LT(plugged, full);

    // The second run starts from the saved 125 and only visits the stack: the starting 400 plus
    // 125 collected makes 525.
    Run(R"({"steps": [{"at": 0.5, "place": [12, 0, 10]}, {"at": 6, "quit": true}]})", "collect");
    EXPECT_EQ(StoredInt(kPumpStack), 0);
    EXPECT_EQ(StoredInt("money"), 525);
}

TEST_F(FuelRun, TheUpgradeSiteRaisesTheLevelAndADryStationPaysNothing) {
    // Stored before the first Run, so the station opens with 10 units, too few to fill the car.
    Set(kStock, "float", "10");
    Run(R"({"steps": [
        {"at": 0.5, "place": [26, 0, -16]},
        {"at": 5, "place": [0, 0, 0]},
        {"at": 7, "place": [17, 0, 12]},
        {"at": 7.5, "place": [17, 0, 8]},
        {"at": 8, "place": [0, 0, 0]},
        {"at": 20, "quit": true}]})",
        "upgrade");
    EXPECT_EQ(StoredInt(kLevel), 1);
    EXPECT_EQ(StoredInt("money"), 300);
    EXPECT_EQ(Constructions("upgrade"), std::vector<std::string>{"Fuel_StationUpgrade"});
    // The car drains the 10 units to zero, the pump logs that it has no fuel, and without a full
    // car nothing is paid.
    EXPECT_FLOAT_EQ(StoredFloat(kStock), 0.0f);
    EXPECT_NE(LogLine("upgrade", "[FUEL] Pump: no fuel"), std::string::npos);
    EXPECT_EQ(LogLine("upgrade", "car full"), std::string::npos);
    EXPECT_EQ(StoredInt(kPumpStack), 0);

    // Starts with level 1 and no stock. A car still comes, but the pick at z 12 is refused and the
    // gun is never picked.
    Run(R"({"steps": [{"at": 7, "place": [17, 0, 12]}, {"at": 8, "quit": true}]})", "restart");
    EXPECT_EQ(StoredInt(kLevel), 1);
    EXPECT_NE(LogLine("restart", "[FUEL] Pump: car waiting"), std::string::npos);
    EXPECT_NE(LogLine("restart", "[FUEL] Pump: pick refused"), std::string::npos);
    EXPECT_EQ(LogLine("restart", "gun picked"), std::string::npos);
}

TEST_F(FuelRun, TheCarWashIsPaidPerCar) {
    Run(R"({"steps": [{"at": 0.2, "place": [26, 0, -4]}, {"at": 5, "place": [0, 0, 0]}, {"at": 20, "quit": true}]})",
        "wash");
    EXPECT_EQ(Constructions("wash"), std::vector<std::string>{"Fuel_CarWash"});
    // The number of cars is left open: the check needs at least one payment and a multiple of 25,
    // so 75 passes and 60, with a remainder of 10, does not.
    const int washed = StoredInt("MoneyStacker_Fuel_CarWash_WashStack_total_money");
    EXPECT_GT(washed, 0);
    EXPECT_EQ(washed % 25, 0);
}

TEST_F(FuelRun, TheBeltStopsAtSixAndThePlatformKeepsThreeOfFiveCarriedBarrels) {
    Run(R"({"steps": [{"at": 8, "quit": true}]})", "belt");
    const std::string six = R"({"productItems":["EmptyBarrel","EmptyBarrel","EmptyBarrel","EmptyBarrel",)"
                            R"("EmptyBarrel","EmptyBarrel"]})";
    EXPECT_EQ(Stored("Fuel_BarrelStack"), six);

    // Starts from the six barrels the belt run left. The player loads up at z 0 until second 6,
    // then stands at z 10 for two seconds, where the platform takes three. The short last run
    // shows that a restart neither loses nor adds any.
    Run(R"({"steps": [
        {"at": 0.5, "place": [-10, 0, 0]},
        {"at": 6, "place": [-10, 0, 10]},
        {"at": 8, "place": [0, 0, 0]},
        {"at": 9, "quit": true}]})",
        "carry");
    const std::string three = R"({"productItems":["EmptyBarrel","EmptyBarrel","EmptyBarrel"]})";
    EXPECT_EQ(Stored("Fuel_PlatformStock"), three);
    Run(R"({"steps": [{"at": 2, "quit": true}]})", "again");
    EXPECT_EQ(Stored("Fuel_PlatformStock"), three);
}

TEST_F(FuelRun, CheckPassesTheShippedSceneAndNamesWhatAnAuthoredStationOrBeltLacks) {
    const std::string shipped = std::string(OILPORT_DEFAULT_ASSETS) + "/scenes/fuel.json";
    const testing::Invocation good = Invoke({"check", shipped});
    EXPECT_EQ(good.code, 0) << good.out << good.err;

    nlohmann::json scene = nlohmann::json::parse(ReadBytes(shipped));
    // A reference into scene, so the edits below change what scene.dump() writes. The index is
    // also part of the expected paths, which is why the name is asserted before anything is
    // edited.
    nlohmann::json& fuel = scene["templates"][5]["object"];
    ASSERT_EQ(fuel["name"], "Fuel");
    fuel["children"][0]["components"][0]["fields"]["fuelTanks"].erase(2);
    fuel["children"][0]["components"][0]["fields"]["levelCapacities"] = {1000, 2500};
    // Set to null instead of erased: the list keeps its length, but a null does not count, so one
    // entry is left of the two needed.
    fuel["children"][7]["components"][0]["fields"]["generationNodesList"][1] = nullptr;
    fuel["children"][2]["components"][0]["fields"].erase("exitPath");
    WriteBytes(mDir / "short.json", scene.dump());
    const testing::Invocation bad = Invoke({"check", Path("short.json")});
    EXPECT_NE(bad.code, 0);
    const std::string at = "short.json: /templates/5/object/children/";
    // All four problems come from one check, which must therefore go on after the first. Output
    // and errors are joined, so either stream may carry a message.
    for (const std::string& problem : {
             at + "0/components/0/fields/fuelTanks: GasStation needs at least 3 entries that are not null in "
                  "'fuelTanks', has 2",
             at + "0/components/0/fields/levelCapacities: GasStation needs at least 3 entries in "
                  "'levelCapacities', has 2",
             at + "2/components/0/fields/exitPath: Pump needs 'exitPath' set",
             at + "7/components/0/fields/generationNodesList: BarrelStorage needs at least 2 entries that "
                  "are not "
                  "null in 'generationNodesList', has 1",
         })
        EXPECT_NE((bad.out + bad.err).find(problem), std::string::npos) << problem << "\n"
                                                                        << bad.out << bad.err;
}

}  // namespace
}  // namespace app
