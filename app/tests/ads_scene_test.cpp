/*
 * Plays scripted runs of the ads scene through the program and judges them from outside, by the
 * events file, the log and the values `prefs get` reads back. Each test makes an AdsScene, which
 * owns a temporary folder with one store. Calls of Run on the same object share that store, like
 * successive starts by one player, but the events of a run replace those of the run before, so
 * they have to be read in between. Visit supplies the usual steps: onto a point and back to the
 * origin a second later.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

/// Runs the ads scene over one store in a temporary folder, as the checks outside the project do.
class AdsScene {
public:
    /// Runs `script` (its steps, as JSON text) with `remote` values when given; false on a failed run.
    Invocation Run(const std::string& steps, const std::string& remote = {}, bool debug = false) {
        // The steps are spliced between the brackets as they are, so `steps` has commas between
        // steps and none at the end.
        WriteBytes(mDir / "script.json", R"({"steps": [)" + steps + "]}");
        std::vector<std::string> args = {"run",
                                         "--scene",
                                         "ads",
                                         "--store",
                                         Store(),
                                         "--script",
                                         Path("script.json"),
                                         "--events",
                                         Path("events.jsonl"),
                                         "--log",
                                         Path("log.txt"),
                                         "--quiet"};
        if (!remote.empty()) {
            WriteBytes(mDir / "remote.json", remote);
            args.insert(args.end(), {"--remote-config", Path("remote.json")});
        }
        if (debug)
            args.push_back("--ads-debug");
        return Invoke(args);
    }

    std::string Store() const { return Path("prefs.sqlite3"); }
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// The stored value of `key` as `prefs get` prints it; empty when missing.
    std::string Get(const std::string& key) const {
        const Invocation got = Invoke({"prefs", "--store", Store(), "get", key});
        return got.code == 0 ? got.out.substr(0, got.out.find('\n')) : std::string();
    }
    void SetInt(const std::string& key, int value) const {
        ASSERT_EQ(Invoke({"prefs", "--store", Store(), "set", key, "int", std::to_string(value)}).code, 0);
    }

    /// The events of the last run.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        const std::string text = ReadBytes(mDir / "events.jsonl");
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            events.push_back(nlohmann::json::parse(text.substr(start, end - start)));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return events;
    }
    /// Whole seconds of play at which `service` got `name`.
    std::vector<int> SecondsOf(const std::string& service, const std::string& name) const {
        // The cast cuts off the fraction, so an event at 130.9 counts for 130 and small delays
        // after a step do not matter.
        std::vector<int> seconds;
        for (const nlohmann::json& event : Events()) {
            if (event["service"] == service && event["name"] == name)
                seconds.push_back(static_cast<int>(event["time"].get<double>()));
        }
        return seconds;
    }
    std::string Log() const { return ReadBytes(mDir / "log.txt"); }

private:
    TempDir mDir;
};

/// Steps that place the player on a point at `at` and back at the start a second later.
std::string Visit(double at, const std::string& point) {
    // std::to_string writes 20 as 20.000000, which is valid JSON. The text has no outer comma, so
    // callers join visits themselves.
    return "{\"at\": " + std::to_string(at) + ", \"place\": " + point +
           "}, {\"at\": " + std::to_string(at + 1) + ", \"place\": [0, 0, 0]}";
}

// Positions as JSON text, spliced unchanged into a "place" step. The first five lie in a row, 6
// units apart.
const std::string kS1 = "[-12, 0, 12]";
const std::string kS2 = "[-6, 0, 12]";
const std::string kS3 = "[0, 0, 12]";
const std::string kS4 = "[6, 0, 12]";
const std::string kS5 = "[12, 0, 12]";
const std::string kR = "[6, 0, -6]";

// Each visit tests another gap. No interstitial is shown at 20, at 200, which is 70 seconds after
// the one at 130, or at 270, which is 140 seconds after it but only 19 after the video completed
// at 251. At 300, 49 seconds after the video, one is shown again.
TEST(AdsSceneRun, ARatedPlayerSeesInterstitialsOnlyWhereEveryRuleAllowsOne) {
    AdsScene scene;
    scene.SetInt("user-rated", 1);
    // The stay at kR lasts three seconds instead of one, as its video completes in second 251,
    // when Visit would already be leaving.
    const Invocation run =
        scene.Run(Visit(20, kS1) + ", " + Visit(130, kS2) + ", " + Visit(200, kS3) + ", " +
                  "{\"at\": 250, \"place\": " + kR + "}, {\"at\": 253, \"place\": [0, 0, 0]}, " +
                  Visit(270, kS4) + ", " + Visit(300, kS5) + ", {\"at\": 305, \"quit\": true}");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(scene.SecondsOf("ads", "ShowInterstitial"), (std::vector<int>{130, 300}));
    EXPECT_EQ(scene.SecondsOf("publisher", "int_Construction_complete"), (std::vector<int>{130, 300}));
    EXPECT_EQ(scene.SecondsOf("publisher", "rw_construction_completed"), std::vector<int>{251});
}

// The rating takes the turn of the visit at 130, the visit at 160 gets nothing, and only the one
// at 200 gets an interstitial. The second run starts its clock anew over the same store, where the
// stored user-rated value is what skips the request.
TEST(AdsSceneRun, AnUnratedPlayerIsAskedForARatingFirstAndTheNextRunGoesStraightToInterstitials) {
    AdsScene scene;
    const Invocation first = scene.Run(Visit(130, kS1) + ", " + Visit(160, kS2) + ", " + Visit(200, kS3) +
                                       ", {\"at\": 205, \"quit\": true}");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(scene.SecondsOf("review", "RequestReviewFlow"), std::vector<int>{130});
    EXPECT_EQ(scene.SecondsOf("review", "LaunchReviewFlow"), std::vector<int>{130});
    EXPECT_EQ(scene.SecondsOf("ads", "ShowInterstitial"), std::vector<int>{200});
    EXPECT_EQ(scene.Get("user-rated"), "1");

    const Invocation second = scene.Run(Visit(125, kS4) + ", {\"at\": 130, \"quit\": true}");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(scene.SecondsOf("ads", "ShowInterstitial"), std::vector<int>{125});
    EXPECT_TRUE(scene.SecondsOf("review", "RequestReviewFlow").empty());
}

TEST(AdsSceneRun, RemoteValuesSetTheIntervalsAndTheBlacklistKeepsItsBlanks) {
    struct Case {
        const char* remote;
        std::vector<int> shown;
        bool warned;
    };
    // With an interval of 20 the visits at 10, 25, 35 and 50 give 25 and 50: 10 is too early and
    // 35 is only 10 seconds after 25. The blank after the comma stays part of the entry, so the
    // first list does not block Construction while the second does. A negative interval is warned
    // about, and no visit of that run shows an interstitial.
    const Case cases[] = {
        {R"({"interstitial-interval": 20, "int-pause-after-rewarded": 5,
             "interstitial-blacklist": "ResourceGive, Construction"})",
         {25, 50},
         false},
        {R"({"interstitial-interval": 20, "int-pause-after-rewarded": 5,
             "interstitial-blacklist": "ResourceGive,Construction"})",
         {},
         false},
        {R"({"interstitial-interval": -5})", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        AdsScene scene;
        scene.SetInt("user-rated", 1);
        const Invocation run = scene.Run(Visit(10, kS1) + ", " + Visit(25, kS2) + ", " + Visit(35, kS3) +
                                             ", " + Visit(50, kS4) + ", {\"at\": 55, \"quit\": true}",
                                         c.remote);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(scene.SecondsOf("ads", "ShowInterstitial"), c.shown);
        // Compares two booleans, so the test also fails if the warning appears where none is
        // expected.
        EXPECT_EQ(scene.Log().find("Remote value 'interstitial-interval' = -5") != std::string::npos,
                  c.warned);
    }
}

TEST(AdsSceneRun, TheVideoPadAndTheChestPayOnlyForWatchedVideosAndAreRestoredSilently) {
    AdsScene scene;
    // Only one outcome is scripted: the pad's video at 10 uses it up and is skipped, and the next
    // one, at 13, counts as watched. The click on NoThanksButton at 20.6 is expected to be
    // refused, which leaves the panel open for RewardButton at 21.
    const Invocation first = scene.Run(R"({"at": 1, "rewarded": "skipped"},
        {"at": 10, "place": [6, 0, -6]}, {"at": 12, "place": [0, 0, 0]},
        {"at": 13, "place": [6, 0, -6]}, {"at": 15, "place": [0, 0, 0]},
        {"at": 20, "place": [12, 0, -6]},
        {"at": 20.6, "click": "TreasureChestUI/Panel/NoThanksButton"},
        {"at": 21, "click": "TreasureChestUI/Panel/RewardButton"},
        {"at": 22, "place": [0, 0, 0]}, {"at": 25, "quit": true})");
    ASSERT_EQ(first.code, 0) << first.err;
    std::vector<std::string> story;
    // Keeps the file's order, so the list below also fixes which report comes first: Construction
    // precedes rw_construction_completed.
    for (const nlohmann::json& event : scene.Events()) {
        const std::string name = event["name"];
        if (name.starts_with("rw_construction_") || name == "Construction" ||
            name.starts_with("TreasureChest"))
            story.push_back(name + (event.contains("params") ? " " + event["params"].dump() : ""));
    }
    EXPECT_EQ(story, (std::vector<std::string>{
                         "rw_construction_impression",
                         "rw_construction_skipped",
                         "rw_construction_impression",
                         R"(Construction [["building","Ads_R"],["total_constructions",1]])",
                         "rw_construction_completed",
                         R"(TreasureChestAttempt [["attempts",1]])",
                         R"(TreasureChestReward [["rewards",1]])",
                     }));
    EXPECT_NE(scene.Log().find("'TreasureChestUI/Panel/NoThanksButton' did not take the click"),
              std::string::npos);
    EXPECT_EQ(scene.Get("Ads_R_interactor_unlock"), "1");
    EXPECT_EQ(scene.Get("money"), "1400");

    // Same store, other outcome: an unavailable video counts as an attempt, raising
    // total-ts-attempt to 2, but total-ts-reward stays 1 and the money 1400. No failure is
    // reported either.
    const Invocation second = scene.Run(R"({"at": 1, "rewarded": "unavailable"},
        {"at": 20, "place": [12, 0, -6]},
        {"at": 21, "click": "TreasureChestUI/Panel/RewardButton"},
        {"at": 22, "place": [0, 0, 0]}, {"at": 25, "quit": true})");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(scene.SecondsOf("publisher", "Construction").empty())
        << "the pad's site comes back unreported";
    EXPECT_TRUE(scene.SecondsOf("publisher", "rw_treasure_failed").empty());
    EXPECT_EQ(scene.SecondsOf("publisher", "rw_treasure_impression"), std::vector<int>{21});
    EXPECT_EQ(scene.Get("total-ts-attempt"), "2");
    EXPECT_EQ(scene.Get("total-ts-reward"), "1");
    EXPECT_EQ(scene.Get("money"), "1400");

    // The banner is up once loaded, and every revenue report comes twice with the same six parameters.
    const std::vector<int> loaded = scene.SecondsOf("ads", "LoadBanner");
    ASSERT_EQ(loaded.size(), 1u);
    size_t impressions = 0;
    std::vector<nlohmann::json> events = scene.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i]["name"] != "ad_impression")
            continue;
        ++impressions;
        ASSERT_LT(i + 1, events.size());
        EXPECT_EQ(events[i + 1]["name"], "custom_ad_impression");
        EXPECT_EQ(events[i + 1]["params"], events[i]["params"]);
        std::vector<std::string> names;
        for (const nlohmann::json& param : events[i]["params"])
            names.push_back(param[0]);
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                   "currency", "value"}));
    }
    // Without an ad_impression the loop above would check nothing and still pass.
    EXPECT_GE(impressions, 1u);
}

// Both cases push the joystick from 2 to 4, and that alone must leave the player where it was
// placed. The second pushes again at 7, which shows that the lock ends.
TEST(AdsSceneRun, ACameraVisitLocksTheJoystickForItsFlightOnlyAndTheZoneNameShowsThreeTimes) {
    struct Case {
        const char* name;
        const char* pushAfterFlight;
        bool staysOnU;
    };
    const Case cases[] = {
        {"pushed during the flight only", "", true},
        {"pushed after it too", R"({"at": 7, "joystick": [1, 0]}, {"at": 7.5, "joystick": [0, 0]},)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsScene scene;
        const Invocation run = scene.Run(std::string(R"({"at": 1, "place": [-6, 0, -6]},
            {"at": 2, "joystick": [1, 0]}, {"at": 4, "joystick": [0, 0]},)") +
                                         c.pushAfterFlight + R"({"at": 9, "quit": true})");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(scene.Get("Ads_V_focused"), "1");
        const nlohmann::json position = nlohmann::json::parse(scene.Get("PlayerPosition"));
        // Exact equality works because -6 was placed, not computed. The case that pushes again
        // requires x to differ.
        EXPECT_EQ(position["x"].get<double>() == -6.0, c.staysOnU) << position.dump();
    }

    AdsScene zone;
    std::string steps;
    // Entries at 2, 5, 8 and 11, each with a second's stay; zone_DOCK_written stops at 3 although
    // there are four.
    for (int entry = 0; entry < 4; ++entry)
        steps += Visit(2 + 3 * entry, "[0, 0, -12]") + ", ";
    const Invocation run = zone.Run(steps + R"({"at": 16, "quit": true})");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(zone.Get("zone_DOCK_written"), "3");
    EXPECT_EQ(zone.Get("fxState"), "1");
    EXPECT_EQ(zone.Get("musicState"), "1");
}

// The reload at 10 falls between the visits to kS1 and kS2. The totals of 2 and 3 after it show
// that the count went on from the first site, and the single Ads_S1 entry shows that restoring it
// reported nothing.
TEST(AdsSceneRun, AReloadMidRunRestoresTheSitesCountsOnAndStartsTheAdsOnce) {
    AdsScene scene;
    const Invocation run =
        scene.Run(Visit(3, "[0, 0, -12]") + ", " + Visit(5, kS1) + R"(, {"at": 10, "reload": 0}, )" +
                  Visit(15, kS2) + ", " + Visit(17, "[0, 0, -12]") + ", " +
                  R"({"at": 20, "place": [6, 0, -6]}, {"at": 23, "place": [0, 0, 0]},
                                        {"at": 25, "quit": true})");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> built;
    for (const nlohmann::json& event : scene.Events()) {
        if (event["name"] == "Construction")
            built.push_back(event["params"].dump());
    }
    EXPECT_EQ(built, (std::vector<std::string>{R"([["building","Ads_S1"],["total_constructions",1]])",
                                               R"([["building","Ads_S2"],["total_constructions",2]])",
                                               R"([["building","Ads_R"],["total_constructions",3]])"}));
    EXPECT_EQ(scene.SecondsOf("ads", "Initialize").size(), 1u);
    EXPECT_EQ(scene.Get("zone_DOCK_written"), "2");
    // The banner's revenue comes once at the start; the watched video after the reload pays once.
    size_t afterReload = 0;
    for (const nlohmann::json& event : scene.Events()) {
        // 11 lies after the reload at 10 and before the video at 20, so only impressions of the
        // reloaded scene count.
        if (event["name"] == "ad_impression" && event["time"].get<double>() > 11.0)
            ++afterReload;
    }
    EXPECT_EQ(afterReload, 1u);
}

}  // namespace
}  // namespace app
