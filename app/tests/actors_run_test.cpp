// Plays the shipped actors scene through the program: the cafe built from its pad, workers stocking the
// store, customers served at the table and taking caps from the shelf, the restore on the next start, and a
// broken copy of the scene that is refused without touching the store.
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

// The stored text of a store holding its six barrels. It is compared as a string, so spacing
// counts.
constexpr const char* kFullStore =
    R"({"productItems":["Barrel","Barrel","Barrel","Barrel","Barrel","Barrel"]})";

// Each test has a folder of its own and with it a store of its own. Runs within a test share that
// store, which is how a second Run stands for the next start of the game.
class ActorsRun : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// Runs `scene` over the test's store with `script`; the events go to `events`.
    testing::Invocation Run(const std::string& script, const std::string& events,
                            const std::string& scene = "actors") {
        // The file names derive from `events`, so "first.events" and "second.events" keep separate
        // scripts and logs.
        WriteBytes(mDir / (events + ".script.json"), script);
        return Invoke({"run", "--quiet", "--scene", scene, "--store", Path("actors.sqlite3"), "--script",
                       Path(events + ".script.json"), "--events", Path(events), "--log",
                       Path(events + ".log")});
    }
    std::optional<std::string> Stored(const std::string& key) {
        return testing::StoredText(Path("actors.sqlite3"), key);
    }
    // Writes through the program's own `prefs set`. The assertion inside leaves only this
    // function, so a failed seed marks the test as failed but does not stop it.
    void Seed(const std::string& key, const std::string& kind, const std::string& value) {
        const testing::Invocation set =
            Invoke({"prefs", "--store", Path("actors.sqlite3"), "set", key, kind, value});
        ASSERT_EQ(set.code, 0) << set.err;
    }
    /// What the publisher's analytics heard, as "name params".
    std::vector<std::string> Reported(const std::string& file) {
        std::vector<std::string> reported;
        const std::string text = ReadBytes(mDir / file);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            const nlohmann::json event = nlohmann::json::parse(text.substr(start, end - start));
            if (event["service"] == "publisher" && event["name"] != "PlayTime")
                reported.push_back(event["name"].get<std::string>() + " " + event["params"].dump());
            start = end + 1;
        }
        return reported;
    }

    TempDir mDir;
};

// The first run only moves the player onto the pad and waits; what it leaves in the store is all
// the second run has to start from.
TEST_F(ActorsRun, TheCafeBuiltFromItsPadIsStockedByItsWorkersAndRestoredOnTheNextStart) {
    const testing::Invocation first =
        Run(R"({"steps": [{"at": 0.3, "place": [0, 0, 6]}, {"at": 90, "quit": true}]})", "first.events");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(Stored("money"), "300");
    EXPECT_EQ(Stored("Hall_Cafe_interactor_money"), "0");
    EXPECT_EQ(
        Reported("first.events"),
        (std::vector<std::string>{R"(Level [["level",0]])",
                                  R"(Construction [["building","Hall_Cafe"],["total_constructions",1]])"}));
    // Six barrels, one per trip: the delivery that fills the store recalls the other worker.
    EXPECT_EQ(Stored("Hall_Cafe_Store"), kFullStore);
    EXPECT_EQ(Stored("Hall_Cafe_Shelf"), std::nullopt) << "nobody took anything from the empty shelf";

    // No step moves the player here, and a Construction event would mean that the restored
    // building had been counted as new.
    const testing::Invocation second = Run(R"({"steps": [{"at": 10, "quit": true}]})", "second.events");
    ASSERT_EQ(second.code, 0) << second.err;
    const std::vector<std::string> again = Reported("second.events");
    EXPECT_TRUE(std::none_of(again.begin(), again.end(),
                             [](const std::string& line) { return line.starts_with("Construction"); }));
    EXPECT_EQ(Stored("Hall_Cafe_Store"), kFullStore);
}

TEST_F(ActorsRun, ThreeCustomersServedTakeTheShelfsThreeCapsWhileTheFullStoreAsksForNobody) {
    // A pad with nothing left to pay, as the test above leaves it, stands for a built cafe, so the
    // script needs no purchase.
    Seed("Hall_Cafe_interactor_money", "int", "0");
    Seed("Hall_Cafe_Store", "text", kFullStore);
    Seed("Hall_Cafe_Shelf", "text", R"({"productItems":["Cap","Cap","Cap"]})");
    const testing::Invocation run = Run(R"({"steps": [{"at": 75, "quit": true}]})", "served.events");
    ASSERT_EQ(run.code, 0) << run.err;
    // An emptied shelf is stored as an empty list, unlike the untouched shelf of the test above,
    // which has no key at all.
    EXPECT_EQ(Stored("Hall_Cafe_Shelf"), R"({"productItems":[]})");
    EXPECT_EQ(Stored("Hall_Cafe_Store"), kFullStore);
    EXPECT_EQ(Stored("money"), std::nullopt) << "nothing was paid";
}

TEST_F(ActorsRun, ACopyWithoutDemandWalkPointsIsRefusedAndLeavesTheStoreAsItWas) {
    nlohmann::json scene = nlohmann::json::parse(
        ReadBytes(std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scenes/actors.json"));
    // Every demand job loses its walk point, wherever it is written.
    std::vector<nlohmann::json*> pending = {&scene};
    // Walks the tree with an explicit stack. The erase comes before the children are pushed, so no
    // pointer to a removed value is left in it.
    while (!pending.empty()) {
        nlohmann::json* node = pending.back();
        pending.pop_back();
        if (node->is_object() && node->value("type", "") == "ActorDemandJob" && node->contains("fields"))
            (*node)["fields"].erase("walkTransform");
        // Needed for the loop to end: iterating a number or string yields the value itself, which
        // would be pushed again forever.
        if (node->is_structured()) {
            for (nlohmann::json& child : *node)
                pending.push_back(&child);
        }
    }
    WriteBytes(mDir / "broken.json", scene.dump(2));

    const testing::Invocation check = Invoke({"check", Path("broken.json")});
    EXPECT_EQ(check.code, 3);
    // The path counts templates, children and components by position, so reordering the scene file
    // changes this text.
    EXPECT_NE(check.out.find("broken.json: /templates/7/object/children/2/components/3/fields/walkTransform: "
                             "ActorDemandJob needs 'walkTransform' set"),
              std::string::npos)
        << check.out;

    // Seeded before the bytes are read, so there is a store file to compare with after the refused
    // run.
    Seed("Hall_Cafe_Store", "text", kFullStore);
    const std::string before = ReadBytes(mDir / "actors.sqlite3");
    const testing::Invocation run =
        Run(R"({"steps": [{"at": 5, "quit": true}]})", "broken.events", Path("broken.json"));
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.err.find("ActorDemandJob needs 'walkTransform' set"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(mDir / "actors.sqlite3"), before);
}

}  // namespace
}  // namespace app
