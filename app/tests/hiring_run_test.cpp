// Plays the shipped hiring scene through the program: two workers hired on the pad from a fresh store and
// re-created on the next start, a balance too small for the price, and upgrades bought through the popup's
// rows and re-applied at the next start.
#include <filesystem>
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

/// `count` barrels as a container stores them.
std::string Barrels(int count) {
    std::string items;
    for (int i = 0; i < count; ++i)
        items += std::string(i == 0 ? "" : ",") + "\"Barrel\"";
    return R"({"productItems":[)" + items + "]}";
}

// Scene paths of the popup's rows, to which a test adds /Buy or /Free. Row 0 raises the carrying
// capacity and row 1 the worker, as the levels checked below show.
constexpr const char* kRow0 = "UpgradesPopup/Inside/Contents/UpgradeRow[0]";
constexpr const char* kRow1 = "UpgradesPopup/Inside/Contents/UpgradeRow[1]";

// Each test has its own directory and so its own store. The runs within a test share it, and keys
// seeded before the first Run act as the save of an earlier game.
class HiringRun : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// Runs the hiring scene over the test's store with `script`; returns the run's log.
    std::string Run(const std::string& script, const std::string& name) {
        WriteBytes(mDir / (name + ".script.json"), script);
        const testing::Invocation run = Invoke(
            {"run", "--quiet", "--scene", "hiring", "--store", Path("hiring.sqlite3"), "--script",
             Path(name + ".script.json"), "--events", Path(name + ".events"), "--log", Path(name + ".log")});
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, so they do not
        // compile in a function that returns a string.
        EXPECT_EQ(run.code, 0) << run.err;
        return ReadBytes(mDir / (name + ".log"));
    }
    std::optional<std::string> Stored(const std::string& key) {
        const testing::Invocation get = Invoke({"prefs", "--store", Path("hiring.sqlite3"), "get", key});
        if (get.code != 0)
            return std::nullopt;
        // Drops the newlines at the end of the output. If there is nothing else, npos + 1 wraps to
        // 0 and the result is an empty string, which stays distinct from nullopt.
        return get.out.substr(0, get.out.find_last_not_of('\n') + 1);
    }
    void Seed(const std::string& key, const std::string& value) {
        const testing::Invocation set =
            Invoke({"prefs", "--store", Path("hiring.sqlite3"), "set", key, "int", value});
        ASSERT_EQ(set.code, 0) << set.err;
    }
    static size_t Count(const std::string& text, const std::string& line) {
        size_t count = 0;
        // Finds the text anywhere in a line, so "level: 1" would also be counted in "level: 12".
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }

    TempDir mDir;
};

TEST_F(HiringRun, TwoWorkersHiredOnThePadFillTheStoreAndComeBackAtTheNextStart) {
    // The player steps off the pad for half a second between the two hires. The rest of the minute
    // gives the workers time to bring the barrels.
    Run(R"({"steps": [{"at": 2, "place": [6, 0, 0]}, {"at": 5, "place": [0, 0, 0]},
                     {"at": 5.5, "place": [6, 0, 0]}, {"at": 60, "quit": true}]})",
        "first");
    EXPECT_EQ(Stored("money"), "365");
    EXPECT_EQ(Stored("Lodge_HireZone_currentDefIndex"), "1");
    EXPECT_EQ(Stored("Lodge_HireZone_money"), "0");
    // Four is where the store stops: the second run adds 20 seconds and still ends with four.
    EXPECT_EQ(Stored("Lodge_Store"), Barrels(4));

    // Nothing is offered any more, whoever stands on the pad.
    Run(R"({"steps": [{"at": 2, "place": [6, 0, 0]}, {"at": 20, "quit": true}]})", "second");
    EXPECT_EQ(Stored("money"), "365");
    EXPECT_EQ(Stored("Lodge_Store"), Barrels(4));
}

TEST_F(HiringRun, ABalanceOfFiveGoesIntoThePriceAndAnUnaffordableUpgradeRefusesTheClick) {
    Seed("money", "5");
    const std::string log =
        Run(std::string(R"({"steps": [{"at": 2, "place": [6, 0, 0]}, {"at": 6, "place": [0, 0, -6]},
                                     {"at": 7, "click": ")") +
                kRow0 + R"(/Buy"}, {"at": 8, "quit": true}]})",
            "short");
    // All 5 go into the zone and stay there as a part payment. No index is stored, as no hire was
    // completed.
    EXPECT_EQ(Stored("money"), "0");
    EXPECT_EQ(Stored("Lodge_HireZone_money"), "5");
    EXPECT_EQ(Stored("Lodge_HireZone_currentDefIndex"), std::nullopt);
    EXPECT_EQ(Stored("Lodge_Upgrader_capacity_upgrade_level"), std::nullopt);
    // The script counts its steps from 0, so the click, third in the list, is step 2.
    EXPECT_EQ(Count(log, "[SCRIPT] step 2: '" + std::string(kRow0) + "/Buy' did not take the click"), 1u);
}

TEST_F(HiringRun, UpgradesBoughtInThePopupRaiseTheCarryAndTheWorkerAndComeBackAtTheNextStart) {
    // The same index and zone money that two hires leave in the first test, so the workers are
    // there without being paid for in this run.
    Seed("Lodge_HireZone_currentDefIndex", "1");
    Seed("Lodge_HireZone_money", "0");
    // Both runs end with this trip. In the first one every click comes before second 5, so the
    // barrels are already carried at the new capacity.
    const std::string moves = R"({"at": 5, "place": [-6, 0, 6]}, {"at": 13, "place": [-6, 0, -6]},
                                 {"at": 22, "quit": true})";
    const std::string row0 = kRow0;
    const std::string log = Run(R"({"steps": [{"at": 1, "place": [0, 0, -6]},
        {"at": 2, "click": ")" + row0 +
                                    R"(/Buy"}, {"at": 2.5, "click": ")" + row0 +
                                    R"(/Buy"}, {"at": 3, "click": ")" + row0 + R"(/Free"},
        {"at": 3.5, "click": ")" + row0 +
                                    R"(/Buy"}, {"at": 4, "click": ")" + kRow1 + R"(/Buy"}, )" + moves + "]}",
                                "bought");
    EXPECT_EQ(Stored("money"), "220");
    EXPECT_EQ(Stored("Lodge_Upgrader_capacity_upgrade_level"), "3");
    EXPECT_EQ(Stored("Lodge_Upgrader_helper_upgrade_level"), "1");
    EXPECT_EQ(Count(log, "Employee_1 upgrade to level: 1"), 1u);
    // At its maximum the row shows no Buy: the click finds nothing there.
    EXPECT_EQ(Count(log, "[SCRIPT] step 4: no active object at '" + row0 + "/Buy' to click"), 1u);
    EXPECT_EQ(Stored("Lodge_Bin"), Barrels(10)) << "one trip at the capacity of level 3";
    EXPECT_EQ(Stored("Lodge_Store"), Barrels(4));

    const std::string again = Run(R"({"steps": [)" + moves + "]}", "again");
    // A second load of 10 on top of the stored 10 shows that the capacity came back with the
    // restart.
    EXPECT_EQ(Stored("Lodge_Bin"), Barrels(20));
    EXPECT_EQ(Count(again, "Employee_1 upgrade to level: 1"), 1u);
    EXPECT_EQ(Stored("money"), "220");
}

TEST_F(HiringRun, CopiesMissingAZonePointOrAPopupPartAreRefused) {
    struct Case {
        const char* type;
        const char* field;
    };
    const Case cases[] = {{"HireEmployeeZone", "spawnPoint"},
                          {"HireEmployeeZone", "waitPoint"},
                          {"UpgradesPopup", "insideRect"},
                          {"UpgradesPopup", "contents"},
                          {"UpgradesPopup", "upgradesPopupItemTemplate"},
                          {"UpgradesPopupItem", "buyButton"}};
    for (const Case& c : cases) {
        // Read anew for each case, so one field at a time is missing. If the scene did not hold
        // the field, nothing would be erased and the expected exit code of 3 would fail the case.
        nlohmann::json scene = nlohmann::json::parse(
            ReadBytes(std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scenes/hiring.json"));
        std::vector<nlohmann::json*> pending = {&scene};
        while (!pending.empty()) {
            nlohmann::json* node = pending.back();
            pending.pop_back();
            // is_object() must come first, as value() throws on anything else. Every component of
            // the type loses the field, not just the first. The erase happens before the node's
            // children are pushed, so no pointer in pending refers to what was removed.
            if (node->is_object() && node->value("type", "") == c.type && node->contains("fields"))
                (*node)["fields"].erase(c.field);
            if (node->is_structured()) {
                for (nlohmann::json& child : *node)
                    pending.push_back(&child);
            }
        }
        WriteBytes(mDir / "broken.json", scene.dump(1));
        const testing::Invocation check = Invoke({"check", Path("broken.json")});
        EXPECT_EQ(check.code, 3) << c.field;
        EXPECT_NE(check.out.find(std::string(c.type) + " needs '" + c.field + "' set"), std::string::npos)
            << check.out;
    }
}

}  // namespace
}  // namespace app
