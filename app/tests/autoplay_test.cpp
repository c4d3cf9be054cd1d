// The autopilot through the program: it builds the sandbox by itself, repeats itself exactly, and names
// what it could not reach when a scene leaves it stuck.
#include <algorithm>
#include <functional>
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

using Json = nlohmann::json;

class Autoplay : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// Plays `scene` for `seconds` on the store `name`.sqlite3, writing `name`.json and `name`.events.
    testing::Invocation Play(const std::string& scene, const std::string& name, const std::string& seconds) {
        return Invoke({"autoplay", "--quiet", "--scene", scene, "--seconds", seconds, "--store",
                       Path(name + ".sqlite3"), "--report", Path(name + ".json"), "--events",
                       Path(name + ".events")});
    }
    Json Report(const std::string& name) { return Json::parse(ReadBytes(mDir / (name + ".json"))); }
    std::vector<Json> BotLines(const std::string& name) {
        std::vector<Json> lines;
        std::istringstream text(ReadBytes(mDir / (name + ".events")));
        for (std::string line; std::getline(text, line);) {
            Json event = Json::parse(line);
            if (event.contains("bot"))
                lines.push_back(event["bot"]);
        }
        return lines;
    }
    std::string StoreList(const std::string& name) {
        return Invoke({"prefs", "--store", Path(name + ".sqlite3"), "list"}).out;
    }
    /// The sandbox changed by `change`, as a scene file `name`.json of the test's.
    std::string Sandbox(const std::string& name, const std::function<void(Json&)>& change) {
        Json scene =
            Json::parse(ReadBytes(std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scenes/sandbox.json"));
        change(scene);
        WriteBytes(mDir / (name + ".json"), scene.dump(2));
        return Path(name + ".json");
    }
    /// The sandbox with every object named `removed` taken out.
    std::string SandboxWithout(const std::string& removed) {
        std::function<void(Json&)> prune = [&](Json& node) {
            if (node.is_array()) {
                for (auto item = node.begin(); item != node.end();) {
                    if (item->is_object() && item->value("name", "") == removed) {
                        item = node.erase(item);
                    } else {
                        prune(*item);
                        ++item;
                    }
                }
            } else if (node.is_object()) {
                for (auto& [key, value] : node.items())
                    prune(value);
            }
        };
        return Sandbox("stuck", prune);
    }

    TempDir mDir;
};

TEST_F(Autoplay, BuildsEverySiteOfTheSandboxByItself) {
    const testing::Invocation run = Play("sandbox", "sandbox", "60");
    // The sandbox has no hangar: the game cannot take off, so the run ends at its limit.
    ASSERT_EQ(run.code, 1) << run.err;
    const Json report = Report("sandbox");
    EXPECT_EQ(report["result"], "time-limit");
    EXPECT_EQ(report["gameSeconds"], 60.0);
    EXPECT_TRUE(report["takeOffSeconds"].is_null());
    EXPECT_TRUE(report["stall"].is_null());
    std::vector<std::string> built;
    double before = 0;
    for (const Json& construction : report["constructions"]) {
        built.push_back(construction["name"]);
        EXPECT_GT(construction["seconds"].get<double>(), before);
        before = construction["seconds"];
    }
    EXPECT_EQ(built, (std::vector<std::string>{"Sandbox/A", "Sandbox/A/B", "Sandbox/C"}));
    EXPECT_EQ(report["constructions"][2]["products"], Json::array({"3 Barrel"}));
    EXPECT_EQ(report["moneyCurve"].front(), Json::array({0.0, 400}));
    // 100 + 200 + 50 paid out of 400.
    EXPECT_EQ(report["money"], 50);
    EXPECT_EQ(report["moneyCurve"].back(), Json::array({60.0, 50}));
    EXPECT_GT(report["walked"].get<double>(), 12.0);
    // The analytics heard of the sites the game reports, as they do in a run.
    EXPECT_GE(report["events"]["publisher"]["Construction"].get<int>(), 1);
    EXPECT_EQ(report["ads"]["requested"], 0);

    // What the game saved agrees: A and C paid in full (B's payment shows in the balance above).
    for (const char* key : {"Sandbox_A_interactor_money", "Sandbox_C_interactor_money"})
        EXPECT_EQ(Invoke({"prefs", "--store", Path("sandbox.sqlite3"), "get", key}).out, "0\n") << key;

    const std::vector<Json> decisions = BotLines("sandbox");
    ASSERT_FALSE(decisions.empty());
    std::vector<std::string> goals;
    for (const Json& decision : decisions)
        goals.push_back(decision["goal"].get<std::string>() + " " + decision["target"].get<std::string>());
    const std::vector<std::string> expected{"build Sandbox/A", "build Sandbox/A/B", "fetch BarrelSource",
                                            "deliver Sandbox/C"};
    EXPECT_NE(std::search(goals.begin(), goals.end(), expected.begin(), expected.end()), goals.end())
        << ::testing::PrintToString(goals);
}

TEST_F(Autoplay, BuildingTheHangarIsTheTakeOff) {
    // The logistics scene's hangar, for 50, starts the plane as soon as it is built.
    const testing::Invocation run = Play("logistics", "logistics", "600");
    ASSERT_EQ(run.code, 0) << run.err;
    const Json report = Report("logistics");
    EXPECT_EQ(report["result"], "take-off");
    ASSERT_FALSE(report["takeOffSeconds"].is_null());
    const Json& last = report["constructions"].back();
    EXPECT_EQ(last["name"], "Logistics/Hangar");
    EXPECT_EQ(last["price"], 50);
    EXPECT_EQ(report["takeOffSeconds"], last["seconds"]);
    // The run stops there: the take-off's reload and its erasing of the store are not played.
    EXPECT_EQ(report["gameSeconds"], report["takeOffSeconds"]);
}

TEST_F(Autoplay, HiresTheWorkersOnOfferAndBuysTheUpgradesItCanPayFor) {
    ASSERT_EQ(Play("hiring", "hiring", "30").code, 1);
    const Json report = Report("hiring");
    ASSERT_EQ(report["hires"].size(), 2u) << report["hires"];
    // The hiring scene's two workers, for 10 and then 25.
    EXPECT_EQ(report["hires"][0]["price"], 10);
    EXPECT_EQ(report["hires"][1]["price"], 25);
    EXPECT_EQ(report["hires"][0]["name"], "Lodge/HireZone");
    EXPECT_LT(report["hires"][0]["seconds"].get<double>(), report["hires"][1]["seconds"].get<double>());
    EXPECT_EQ(Invoke({"prefs", "--store", Path("hiring.sqlite3"), "get", "Lodge_HireZone_money"}).out, "0\n");

    // The upgrader's rows: capacity for 50 and 100, the first worker's level for 30, 60 and 90.
    std::vector<std::pair<std::string, int>> bought;
    for (const Json& upgrade : report["upgrades"])
        bought.emplace_back(upgrade["name"], upgrade["price"]);
    std::sort(bought.begin(), bought.end());
    const std::vector<std::pair<std::string, int>> rows{
        {"Capacity", 50}, {"Capacity", 100}, {"Helper", 30}, {"Helper", 60}, {"Helper", 90}};
    EXPECT_EQ(bought, rows);
    EXPECT_EQ(report["money"], 400 - 10 - 25 - 50 - 100 - 30 - 60 - 90);
}

TEST_F(Autoplay, DrawsThePlotAndTheMap) {
    const testing::Invocation run =
        Invoke({"autoplay", "--quiet", "--scene", "sandbox", "--seconds", "20", "--store", Path("p.sqlite3"),
                "--plot", Path("plot.png"), "--map", Path("map.png")});
    ASSERT_EQ(run.code, 1) << run.err;
    // The pictures' content is the autopilot's tests' business; here: both are there and are PNGs.
    for (const char* picture : {"plot.png", "map.png"})
        EXPECT_EQ(ReadBytes(mDir / picture).substr(0, 8), "\x89PNG\r\n\x1a\n") << picture;

    const testing::Invocation nowhere = Invoke(
        {"autoplay", "--scene", "sandbox", "--store", Path("q.sqlite3"), "--map", Path("missing/map.png")});
    EXPECT_EQ(nowhere.code, 3);
    EXPECT_NE(nowhere.err.find("no folder"), std::string::npos) << nowhere.err;
    EXPECT_FALSE(std::filesystem::exists(mDir / "q.sqlite3"));
}

TEST_F(Autoplay, TheSameSeedPlaysTheSameGame) {
    ASSERT_EQ(Play("sandbox", "first", "40").code, 1);
    ASSERT_EQ(Play("sandbox", "second", "40").code, 1);
    Json first = Report("first");
    Json second = Report("second");
    for (Json* report : {&first, &second}) {
        report->erase("wallSeconds");
        report->erase("ratio");
    }
    EXPECT_EQ(first.dump(), second.dump());
    EXPECT_EQ(ReadBytes(mDir / "first.events"), ReadBytes(mDir / "second.events"));
    EXPECT_EQ(StoreList("first"), StoreList("second"));
    EXPECT_FALSE(StoreList("first").empty());
}

TEST_F(Autoplay, AStuckSceneStallsAndNamesWhatIsMissing) {
    const testing::Invocation run = Play(SandboxWithout("BarrelSource"), "stuck", "1200");
    ASSERT_EQ(run.code, 1) << run.err;
    const Json report = Report("stuck");
    EXPECT_EQ(report["result"], "stalled");
    // Ten minutes of play without a change after the last payment.
    EXPECT_GE(report["gameSeconds"].get<double>(), 600.0);
    EXPECT_LT(report["gameSeconds"].get<double>(), 700.0);
    const Json& stall = report["stall"];
    EXPECT_EQ(stall["goal"], "wait");
    EXPECT_EQ(stall["target"], "Sandbox/C");
    EXPECT_NE(stall["reason"].get<std::string>().find("no source in sight hands out Barrel"),
              std::string::npos)
        << stall;
}

TEST_F(Autoplay, APadOffTheWalkableFloorStallsAndSaysWhereTheWayEnds) {
    // A walkable floor 8 units square round the start: A's pad, 6 units away, lies beyond its edge.
    const std::string scene = Sandbox("island", [](Json& sandbox) {
        sandbox["objects"].push_back(
            {{"name", "Ground"},
             {"components", Json::array({{{"type", "NavMeshSurface"},
                                          {"fields", {{"size", {{"x", 8}, {"y", 0}, {"z", 8}}}}}}})}});
    });
    const testing::Invocation run = Play(scene, "island", "1200");
    ASSERT_EQ(run.code, 1) << run.err;
    const Json report = Report("island");
    EXPECT_EQ(report["result"], "stalled");
    EXPECT_TRUE(report["constructions"].empty());
    const Json& stall = report["stall"];
    EXPECT_EQ(stall["goal"], "build");
    EXPECT_EQ(stall["target"], "Sandbox/A");
    const std::string reason = stall["reason"];
    EXPECT_NE(reason.find("the way to Sandbox/A at (0, 0, 6) ends at"), std::string::npos) << reason;
}

TEST_F(Autoplay, RefusesBadArgumentsAndMissingFiles) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases{
        {{"autoplay", "--ads", "sometimes"}, 2, "--ads expects never, always or a probability"},
        {{"autoplay", "--ads", "1.5"}, 2, "--ads expects"},
        {{"autoplay", "--seconds", "-1"}, 2, "--seconds expects"},
        {{"autoplay", "--script", "x.json"}, 2, "unknown option '--script' for autoplay"},
        {{"autoplay", "--scene", Path("nothing.json")}, 3, "no such file"},
        {{"autoplay", "--scene", "sandbox", "--store", Path("s.sqlite3"), "--report", Path("s.sqlite3")},
         2,
         "are the same file"},
    };
    for (const Case& c : cases) {
        const testing::Invocation run = Invoke(c.args);
        EXPECT_EQ(run.code, c.code) << ::testing::PrintToString(c.args) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(mDir / "s.sqlite3"));
}

}  // namespace
}  // namespace app
