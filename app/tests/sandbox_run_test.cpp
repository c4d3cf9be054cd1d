// Plays the shipped sandbox scene through the program: the player, a money site, the building it unlocks
// and the restore on the next start.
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

class SandboxRun : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// Runs the sandbox over the test's store with `script`, writing the events to `events`.
    void Run(const std::string& script, const std::string& events) {
        WriteBytes(mDir / (events + ".script.json"), script);
        const testing::Invocation run =
            Invoke({"run", "--quiet", "--scene", "sandbox", "--store", Path("sandbox.sqlite3"), "--script",
                    Path(events + ".script.json"), "--events", Path(events), "--log", Path(events + ".log")});
        ASSERT_EQ(run.code, 0) << run.err;
    }
    std::optional<int> Stored(const std::string& key) {
        const testing::Invocation get = Invoke({"prefs", "--store", Path("sandbox.sqlite3"), "get", key});
        if (get.code != 0)
            return std::nullopt;
        return std::stoi(get.out);
    }
    /// The events of one run that the publisher's analytics received, by name.
    std::vector<nlohmann::json> PublisherEvents(const std::string& file) {
        std::vector<nlohmann::json> events;
        const std::string text = ReadBytes(mDir / file);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            nlohmann::json event = nlohmann::json::parse(text.substr(start, end - start));
            if (event["service"] == "publisher")
                events.push_back(std::move(event));
            start = end + 1;
        }
        return events;
    }
    static std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> names;
        for (const nlohmann::json& event : events)
            names.push_back(event["name"]);
        return names;
    }

    TempDir mDir;
};

TEST_F(SandboxRun, StandingOnTheFirstSiteBuildsItAndTheNextStartRestoresItAndLetsTheSecondBePaid) {
    // First run: stand on A's pad until it is paid.
    Run(R"({"steps": [{"at": 0.5, "place": [0, 0, 6]}, {"at": 8, "quit": true}]})", "first.events");
    EXPECT_EQ(Stored("money"), 300);
    EXPECT_EQ(Stored("Sandbox_A_interactor_money"), 0);
    const std::vector<nlohmann::json> first = PublisherEvents("first.events");
    const std::vector<std::string> names = Names(first);
    ASSERT_EQ(std::count(names.begin(), names.end(), "Construction"), 1) << ReadBytes(mDir / "first.events");
    const auto construction = std::find(names.begin(), names.end(), "Construction");
    const auto level = std::find(names.begin(), names.end(), "Level");
    ASSERT_NE(level, names.end());
    EXPECT_LT(level, construction);
    const nlohmann::json& levelEvent = first[static_cast<size_t>(level - names.begin())];
    EXPECT_EQ(levelEvent["params"], nlohmann::json::parse(R"([["level", 0]])")) << levelEvent.dump();
    const nlohmann::json& built = first[static_cast<size_t>(construction - names.begin())];
    EXPECT_EQ(built["params"],
              nlohmann::json::parse(R"([["building", "Sandbox_A"], ["total_constructions", 1]])"))
        << built.dump();

    // Second run on the same store: A is back at once, nothing is reported again, and B takes payment.
    Run(R"({"steps": [{"at": 0.5, "place": [6, 0, 6]}, {"at": 10, "quit": true}]})", "second.events");
    const std::vector<std::string> again = Names(PublisherEvents("second.events"));
    EXPECT_EQ(std::count(again.begin(), again.end(), "Construction"), 0);
    EXPECT_EQ(Stored("Sandbox_A_B_interactor_money"), 0);
    EXPECT_EQ(Stored("money"), 100);
}

TEST_F(SandboxRun, APlaceAtTheVeryStartLandsAfterThePlayersOwnStart) {
    // The player's start puts it at its initial position; a step at 0 must not be undone by that.
    Run(R"({"steps": [{"at": 0, "place": [0, 0, 6]}, {"at": 8, "quit": true}]})", "start.events");
    EXPECT_EQ(Stored("money"), 300);
    EXPECT_EQ(Stored("Sandbox_A_interactor_money"), 0);
    EXPECT_EQ(ReadBytes(mDir / "start.events.log").find("[SCRIPT]"), std::string::npos);
}

TEST_F(SandboxRun, TheShippedTourWalksOntoTheFirstSiteFetchesBarrelsAndCollectsTheStack) {
    const testing::Invocation tour =
        Invoke({"run", "--scene", "sandbox", "--store", Path("tour.sqlite3"), "--script",
                std::string(OILPORT_DEFAULT_ASSETS) + "/scripts/sandbox-tour.json"});
    ASSERT_EQ(tour.code, 0) << tour.err;
    EXPECT_EQ(tour.err, "");
    // The summary says in plain words what was built, with the money right then, and where it ended.
    const size_t built = tour.out.find("built ");
    ASSERT_NE(built, std::string::npos) << tour.out;
    EXPECT_EQ(tour.out.substr(built, tour.out.find(", session-minutes") - built),
              "built Sandbox_A at 3.7 s of play, money then 300\n"
              "built Sandbox_C at 9.5 s of play, money then 250\n"
              "money 280")
        << tour.out;
}

TEST_F(SandboxRun, BarrelsFromTheSourcePayTheProductSiteAndTheStackPaysOutWhatTheXKeyPutOnIt) {
    // A first (C depends on it), then three barrels from the source into C, then the stack.
    Run(R"({"steps": [
        {"at": 0.5, "place": [0, 0, 6]},
        {"at": 6, "place": [0, 0, -6]},
        {"at": 10, "place": [-6, 0, 6]},
        {"at": 14, "key": "X"},
        {"at": 14.5, "place": [6, 0, -6]},
        {"at": 16, "quit": true}]})",
        "play.events");
    EXPECT_EQ(Stored("Sandbox_C_interactor_money"), 0);
    EXPECT_EQ(Stored("MoneyStacker_Sandbox_Stack_total_money"), 0);
    // 400 - 100 for A - 50 for C + 30 from the stack.
    EXPECT_EQ(Stored("money"), 280);
    const std::vector<std::string> names = Names(PublisherEvents("play.events"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Construction"), 2);
}

// A minute and a half of scripted play: walking onto the first site, fetching barrels for the product site,
// the development keys, the stack and the second site. The whole store at the end is compared with what it
// should hold; a change here must be a change of the game's rules, and the reason belongs in the commit.
TEST_F(SandboxRun, AScriptedSessionLeavesExactlyTheExpectedStore) {
    Run(R"({"steps": [
        {"at": 0.5, "joystick": [0, 1]},
        {"at": 2.5, "joystick": [0, 0]},
        {"at": 6, "place": [0, 0, -6]},
        {"at": 9, "place": [-6, 0, 6]},
        {"at": 13, "key": "X"},
        {"at": 13.1, "key": "X"},
        {"at": 14, "place": [6, 0, -6]},
        {"at": 17, "place": [6, 0, 6]},
        {"at": 20, "key": "Space"},
        {"at": 25, "place": [0, 0, 0]},
        {"at": 90, "quit": true}]})",
        "golden.events");
    const testing::Invocation list = Invoke({"prefs", "--store", Path("sandbox.sqlite3"), "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    // 400 - 100 (A) - 50 (C) + 2 x 30 (the stack) - 200 (B) + 1000 (Space).
    EXPECT_EQ(
        list.out,
        "MoneyStacker_Sandbox_Stack_total_money\tint\t0\n"
        "Sandbox_A_B_interactor_money\tint\t0\n"
        "Sandbox_A_interactor_money\tint\t0\n"
        "Sandbox_C_focused\tint\t1\n"
        "Sandbox_C_interactor\ttext\t{\"items\":[{\"productDefinition\":{\"instanceID\":0},\"amount\":0}]}\n"
        "Sandbox_C_interactor_money\tint\t0\n"
        "money\tint\t1110\n"
        "session-carry-seconds\tfloat\t30\n"
        "session-minutes\tint\t1\n"
        "total-construction-count\tint\t2\n");
    std::vector<std::string> reported;
    for (const nlohmann::json& event : PublisherEvents("golden.events")) {
        if (event["name"] != "PlayTime")
            reported.push_back(event["name"].get<std::string>() + " " + event["params"].dump());
    }
    EXPECT_EQ(reported, (std::vector<std::string>{
                            R"(Level [["level",0]])",
                            R"(Construction [["building","Sandbox_A"],["total_constructions",1]])",
                            R"(Level [["level",1]])",
                            R"(Construction [["building","Sandbox_C"],["total_constructions",2]])",
                        }));
}

// The store of a finished sandbox, as builds before today wrote it, key for key. A launch over it must find
// every value where it is: standing on each paid site takes nothing, and the stack pays out what its key
// holds. A key rule that moved would charge a site again or write a new key beside the old.
TEST_F(SandboxRun, AStoreWrittenByEarlierBuildsIsReadUnderTheSameKeys) {
    const std::vector<std::vector<std::string>> earlier = {
        {"MoneyStacker_Sandbox_Stack_total_money", "int", "30"},
        {"Sandbox_A_B_interactor_money", "int", "0"},
        {"Sandbox_A_interactor_money", "int", "0"},
        {"Sandbox_C_focused", "int", "1"},
        {"Sandbox_C_interactor", "text", R"({"items":[{"productDefinition":{"instanceID":0},"amount":0}]})"},
        {"Sandbox_C_interactor_money", "int", "0"},
        {"money", "int", "1110"},
        {"session-carry-seconds", "float", "30"},
        {"session-minutes", "int", "1"},
        {"total-construction-count", "int", "2"},
    };
    for (const std::vector<std::string>& row : earlier) {
        const testing::Invocation set =
            Invoke({"prefs", "--store", Path("sandbox.sqlite3"), "set", row[0], row[1], row[2]});
        ASSERT_EQ(set.code, 0) << set.err;
    }
    Run(R"({"steps": [
        {"at": 0.5, "place": [0, 0, 6]},
        {"at": 3, "place": [6, 0, 6]},
        {"at": 6, "place": [-6, 0, 6]},
        {"at": 9, "place": [6, 0, -6]},
        {"at": 12, "quit": true}]})",
        "restore.events");
    const testing::Invocation list = Invoke({"prefs", "--store", Path("sandbox.sqlite3"), "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    // The stack's 30 went into the balance, and twelve more seconds of play were carried at the quit.
    EXPECT_EQ(list.out,
              "MoneyStacker_Sandbox_Stack_total_money\tint\t0\n"
              "Sandbox_A_B_interactor_money\tint\t0\n"
              "Sandbox_A_interactor_money\tint\t0\n"
              "Sandbox_C_focused\tint\t1\n"
              "Sandbox_C_interactor\ttext\t{\"items\":[{\"productDefinition\":{\"instanceID\":0},\"amount\":0}]}\n"
              "Sandbox_C_interactor_money\tint\t0\n"
              "money\tint\t1140\n"
              "session-carry-seconds\tfloat\t42\n"
              "session-minutes\tint\t1\n"
              "total-construction-count\tint\t2\n");
    const std::vector<std::string> names = Names(PublisherEvents("restore.events"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Construction"), 0);
}

}  // namespace
}  // namespace app
