// Plays the shipped oil-field scene through the program: a truck from the garage driven onto the field,
// drilled and plugged into the tank, and every restart in between.
#include <cmath>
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

constexpr const char* kDrillButton = "Oilfield/DrillerGarage/Driller/Canvas/DrillButton";
// World position of the field. Hole positions are stored relative to it, so a hole at x 3 lies at
// world x 13.
constexpr float kHoleFieldX = 10.0f;
constexpr float kHoleFieldZ = 20.0f;

/// The steps up to the drilling: the tank upgrade, the truck from the garage, the drive onto the field.
std::string DrillSteps() {
    // There are no brackets and no comma at the end: tests append further steps with a leading
    // comma, and Run adds the brackets. Holding the joystick for 1.5 s brings the truck to about z
    // 19.8, close to the field's position at z 20.
    return std::string(R"({"at": 0.5, "place": [-10, 0, -6]},
                          {"at": 3, "place": [10, 0, 0]},
                          {"at": 6, "joystick": [0, 1]},
                          {"at": 7.5, "joystick": [0, 0]},
                          {"at": 10.5, "click": ")") +
           kDrillButton + R"("})";
}

class OilfieldRun : public ::testing::Test {
protected:
    // gtest calls this before each test body, so the flag is stored before the first Run of every
    // test.
    void SetUp() override { Set("IsPaletteCarried", "int", "1"); }

    std::string Path(const std::string& name) const { return (mDir / name).string(); }
    void Set(const std::string& key, const std::string& kind, const std::string& value) {
        const testing::Invocation set =
            Invoke({"prefs", "--store", Path("oil.sqlite3"), "set", key, kind, value});
        ASSERT_EQ(set.code, 0) << set.err;
    }
    /// Runs the scene over the test's store with `steps`, writing the events to `name` and the log beside it.
    void Run(const std::string& steps, const std::string& name) {
        // name carries its own suffix, so the log of first.events is first.events.log.
        WriteBytes(mDir / (name + ".script.json"), R"({"steps": [)" + steps + "]}");
        const testing::Invocation run =
            Invoke({"run", "--quiet", "--scene", "oilfield", "--store", Path("oil.sqlite3"), "--script",
                    Path(name + ".script.json"), "--events", Path(name), "--log", Path(name + ".log")});
        ASSERT_EQ(run.code, 0) << run.err;
    }
    std::optional<std::string> Stored(const std::string& key) {
        return testing::StoredText(Path("oil.sqlite3"), key);
    }
    int StoredInt(const std::string& key) {
        const std::optional<std::string> text = Stored(key);
        // Giving -1 for a key that was never written keeps it apart from a stored 0.
        return text ? std::stoi(*text) : -1;
    }
    nlohmann::json Record(const std::string& key) {
        const std::optional<std::string> text = Stored(key);
        // An unwritten key gives a null value. A const null must not be indexed, so tests that
        // keep the record as const assert is_object() first.
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    std::vector<nlohmann::json> PublisherEvents(const std::string& name, const std::string& event) {
        std::vector<nlohmann::json> found;
        const std::string text = ReadBytes(mDir / name);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            nlohmann::json line = nlohmann::json::parse(text.substr(start, end - start));
            if (line["service"] == "publisher" && line["name"] == event)
                found.push_back(std::move(line));
            start = end + 1;
        }
        return found;
    }
    /// The oil the drilled rig of `record` was given for the hole it claimed in `field`.
    static double ExpectedOil(const nlohmann::json& record, const nlohmann::json& field) {
        const std::vector<std::string> names = field["names"];
        // names and positions run in parallel, so the index of the hole's name also finds its
        // position. A name that is not listed leaves the base amount of 100.
        const auto at = std::find(names.begin(), names.end(), record["petrolHole"].get<std::string>());
        if (at == names.end())
            return 100.0;
        const nlohmann::json& hole = field["positions"][static_cast<size_t>(at - names.begin())];
        const double dx = record["position"]["x"].get<double>() - (kHoleFieldX + hole["x"].get<double>());
        const double dz = record["position"]["z"].get<double>() - (kHoleFieldZ + hole["z"].get<double>());
        // Falls in a straight line from 1100 at distance 0 to 100 at distance 6. With the rig at
        // (10, 20) and a hole at (3, 0) in the field, the distance is 3 and the result 100 + 0.5 *
        // 1000 = 600. Nothing is clamped, so it holds for holes within 6.
        return 100.0 + (6.0 - std::hypot(dx, dz)) / 6.0 * 1000.0;
    }

    TempDir mDir;
};

TEST_F(OilfieldRun, ATruckFromTheGarageDrillsTheNearestHoleAndFillsTheTankAcrossRestarts) {
    Run(DrillSteps() + R"(, {"at": 16, "place": [-10, 0, 0]}, {"at": 30, "quit": true})", "first.events");
    EXPECT_EQ(StoredInt("money"), 300);
    EXPECT_EQ(StoredInt("OilTankLevel"), 1);
    EXPECT_EQ(StoredInt("DrillerGarage_drillerCounter"), 1);
    EXPECT_EQ(StoredInt("DrillerGarage_unlocked"), 1);
    EXPECT_EQ(StoredInt("IsConnectionMade"), 1);

    const nlohmann::json record = Record("DrillerGarage_0_driller");
    ASSERT_TRUE(record.is_object()) << ReadBytes(mDir / "first.events.log");
    EXPECT_TRUE(record["isConstructed"].get<bool>());
    EXPECT_EQ(record["connectedSlotId"], 0);
    EXPECT_NEAR(record["position"]["x"].get<double>(), 10.0, 0.1);
    EXPECT_NEAR(record["position"]["z"].get<double>(), 19.8, 0.2);
    EXPECT_NE(record["petrolHole"], "none");
    const nlohmann::json field = nlohmann::json::parse(Stored("PetrolHolesArea").value_or("{}"));
    // The game draws the field itself, so the expected oil is worked out from the stored holes and
    // the rig's position instead of a fixed number.
    EXPECT_NEAR(record["initialAmount"].get<double>(), ExpectedOil(record, field), 0.01);
    const double drawn = record["initialAmount"].get<double>() - record["oilAmount"].get<double>();
    // The tank starts with 500, and whatever has left the rig must be in it.
    EXPECT_DOUBLE_EQ(StoredInt("OilTankCurrentVolume") - 500, drawn);
    // Plugged in at 16 s: about one unit per 1.1 s for the 14 s left.
    EXPECT_NEAR(drawn, 13.0, 1.0);

    const std::vector<nlohmann::json> drills = PublisherEvents("first.events", "OilDrill");
    ASSERT_EQ(drills.size(), 1u);
    EXPECT_EQ(drills[0]["params"], nlohmann::json::parse(R"([["totalDrill", 1], ["totalBuildings", 0]])"));
    EXPECT_NE(ReadBytes(mDir / "first.events.log").find("[TARN][ANALYTICS] Oil drilled. Total: 1"),
              std::string::npos);

    // The next start rebuilds the rig plugged in, and the tank goes on filling.
    const int volume = StoredInt("OilTankCurrentVolume");
    // At about 1.1 s per unit, 10 s give roughly 9 units; asking for 8 leaves some room.
    Run(R"({"at": 10, "quit": true})", "second.events");
    EXPECT_EQ(Record("DrillerGarage_0_driller")["connectedSlotId"], 0);
    EXPECT_GE(StoredInt("OilTankCurrentVolume"), volume + 8);
    // Rebuilding the rig must not be reported as a second drilling.
    EXPECT_TRUE(PublisherEvents("second.events", "OilDrill").empty());
}

TEST_F(OilfieldRun, ARestartWithTheHoseCarriedPutsItInThePlayersHandUntilTheTank) {
    Run(DrillSteps() + R"(, {"at": 16, "quit": true})", "first.events");
    // A slot of -1 means the hose is not plugged in: the script quits at 16, when the first test
    // would go to the tank. The rest of this test depends on that state, hence ASSERT.
    ASSERT_EQ(Record("DrillerGarage_0_driller")["connectedSlotId"], -1)
        << ReadBytes(mDir / "first.events.log");
    EXPECT_EQ(StoredInt("OilTankCurrentVolume"), 500);

    // The only move is to the tank. No step picks up the hose, so a slot of 0 shows that the
    // restart put it back in the player's hand.
    Run(R"({"at": 1, "place": [-10, 0, 0]}, {"at": 6, "quit": true})", "second.events");
    EXPECT_EQ(Record("DrillerGarage_0_driller")["connectedSlotId"], 0)
        << ReadBytes(mDir / "second.events.log");
    EXPECT_EQ(StoredInt("IsConnectionMade"), 1);
    EXPECT_GT(StoredInt("OilTankCurrentVolume"), 500);
}

TEST_F(OilfieldRun, AStoredEmptyFieldLeavesTheRigItsBaseAmountAndUnlocksProspection) {
    // Has to be stored before the first Run, or the game would draw its own holes.
    Set("PetrolHolesArea", "text", R"({"positions": [], "names": []})");
    Run(DrillSteps() + R"(, {"at": 16, "quit": true})", "first.events");
    const nlohmann::json record = Record("DrillerGarage_0_driller");
    ASSERT_TRUE(record.is_object()) << ReadBytes(mDir / "first.events.log");
    // With no hole to claim, the rig keeps the base 100, the same value ExpectedOil returns for a
    // name it cannot find.
    EXPECT_EQ(record["petrolHole"], "none");
    EXPECT_DOUBLE_EQ(record["initialAmount"].get<double>(), 100.0);
    EXPECT_EQ(StoredInt("is_prospection_unlocked"), 1);
    // The stored field is the game's to keep: an empty one is no reason to draw a new one.
    EXPECT_EQ(Stored("PetrolHolesArea"), R"({"positions": [], "names": []})");
}

}  // namespace
}  // namespace app
