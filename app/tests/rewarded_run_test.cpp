#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/tests/app_test_support.h"
#include "platform/scene/process.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"
#include "platform/services/outside_services.h"
#include "platform/ui/ui_types.h"

namespace app {
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Looks up the current process at each call, so callbacks that run later need not capture a
// service reference. There must be a current process by then.
platform::OutsideServices& Services() {
    return platform::Process::Current()->Services();
}

/// A popup offering a video for a reward, as a shop popup of the game would: it starts the ad SDK, tells
/// analytics when ads are up, and its button asks for a video whose answer pays the reward and is reported.
/// The answer holds a checked handle and plain values, since the popup may be gone when it comes.
class RewardedOffer : public platform::Component {
public:
    int reward = 0;
    std::string placement;
    int answers = 0;

    void OnFirstEnable() override {
        platform::OutsideServices& services = Services();
        // Both listeners are connected before Initialize below, so a signal it raises finds them
        // in place. They capture nothing and fetch the services again when called.
        mSdkReady = services.ads.OnSdkInitialized().Connect([](const std::string& configuration) {
            Services().publisher.SendEvent("AdsReady", 1,
                                           platform::AnalyticsParams().Set("configuration", configuration));
        });
        mRevenue = services.mediation.OnRewardedRevenuePaid().Connect([](const platform::AdRevenue& paid) {
            Services().crash.LogEvent("ad_impression", {{"network", paid.network},
                                                        {"adUnit", paid.adUnit},
                                                        {"format", paid.format},
                                                        {"revenueUsd", paid.revenueUsd}});
        });
        services.ads.Initialize("test-sdk-key", {"rv-main"}, {"bn-main"}, {"in-main"}, false);
    }

    /// Bound to the button in the scene file.
    void Watch() {
        platform::OutsideServices& services = Services();
        // Fixed when the button is tapped: the authored 250 plus a remote bonus of 50 makes 300,
        // and the callback pays this amount whatever changes before the answer. Without a remote
        // value the bonus is 0.
        const int amount = reward + services.publisher.GetRemoteInt("rewarded-bonus", 0);
        // The script's `unavailable` outcome makes this check fail, so the third tap leaves a
        // RewardedUnavailable event and no ShowRewarded.
        if (!services.ads.IsRewardedAvailable()) {
            services.publisher.SendEvent("RewardedUnavailable", 1,
                                         platform::AnalyticsParams().Set("placement", placement));
            return;
        }
        // `placement` is copied as `where` because the member goes away with the popup.
        services.ads.ShowRewarded(placement, [offer = platform::Ref<RewardedOffer>(this), amount,
                                              where = placement](platform::RewardedResult result) {
            platform::AnalyticsParams params;
            params.Set("placement", where).Set("result", platform::RewardedResultName(result));
            // Any other result is still reported, but without a `reward` parameter and with the
            // money unchanged.
            if (result == platform::RewardedResult::Finished) {
                platform::PreferencesStore& prefs = platform::Process::Current()->Prefs();
                prefs.SetInt("money", prefs.GetInt("money") + amount);
                params.Set("reward", amount);
            }
            Services().publisher.SendEvent("RewardedResult", 1, params);
            // The payment and the report above happen even if the popup is gone; just the counter
            // needs it alive.
            if (RewardedOffer* alive = offer.Get())
                ++alive->answers;
        });
    }

private:
    platform::ScopedConnection mSdkReady;
    platform::ScopedConnection mRevenue;
};

/// Tells analytics when the joystick starts and stops steering.
class StickReporter : public platform::Component {
public:
    void OnUpdate() override {
        const platform::JoystickInput& stick = GetWorld()->GetJoystick();
        // Compares the squared length, so 1e-10 stands for a length of 1e-5 and no square root is
        // needed; a stick closer to the centre counts as still.
        const bool moving = stick.x() * stick.x() + stick.y() * stick.y() >= 1e-10f;
        // Reports changes only: the stick held from frame 1 to frame 4 gives one StickMoved, and
        // frame 5 gives StickReleased.
        if (moving == mMoving)
            return;
        mMoving = moving;
        platform::AnalyticsParams params;
        // The release event gets no parameters, so its line in the file has no `params` key.
        if (moving)
            params.Set("x", double{stick.x()}).Set("y", double{stick.y()});
        Services().publisher.SendEvent(moving ? "StickMoved" : "StickReleased", 1, params);
    }

private:
    bool mMoving = false;
};

void RegisterTestTypes() {
    platform::RegisterUiTypes();
    // These strings have to match the `type`, `fields` and `operation` entries of the scene file
    // below, or the button would have nothing to call.
    platform::Register<RewardedOffer>("RewardedOffer", "Test.RewardedOffer")
        .Field("reward", &RewardedOffer::reward)
        .Field("placement", &RewardedOffer::placement)
        .Operation("Watch", &RewardedOffer::Watch);
    platform::Register<StickReporter>("StickReporter", "Test.StickReporter");
}

TEST(RewardedRun, AScriptSteersTapsTheOfferAndDecidesTheVideosAndTheEventsFileShowsEveryCall) {
    RegisterTestTypes();
    TempDir dir;
    WriteBytes(dir / "offer.json", R"({"version": 1, "objects": [
        {"name": "Player", "tag": "Player", "components": [{"type": "StickReporter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Popup",
             "components": [{"type": "RewardedOffer", "fields": {"reward": 250, "placement": "double-oil"}}],
             "children": [{"name": "WatchButton", "components": [{"type": "Button", "fields": {"onClick": [{
                 "target": {"object": "Canvas/Popup", "component": "RewardedOffer"},
                 "operation": "Watch"}]}}]}]}
        ]}
    ]})");
    WriteBytes(dir / "script.json", R"({"steps": [
        {"at": 0.1, "joystick": [0, 1]},
        {"at": 0.5, "joystick": [0, 0]},
        {"at": 1.0, "rewarded": "skipped"},
        {"at": 1.0, "click": "Canvas/Popup/WatchButton"},
        {"at": 1.5, "click": "Canvas/Popup/WatchButton"},
        {"at": 2.0, "rewarded": "unavailable"},
        {"at": 2.0, "click": "Canvas/Popup/WatchButton"},
        {"at": 2.5, "quit": true}
    ]})");
    WriteBytes(dir / "remote.json", R"({"rewarded-bonus": 50})");

    const Invocation result =
        Invoke({"run", "--scene", (dir / "offer.json").string(), "--store", (dir / "prefs.sqlite3").string(),
                "--script", (dir / "script.json").string(), "--remote-config", (dir / "remote.json").string(),
                "--events", (dir / "events.jsonl").string(), "--fps", "10", "--quiet"});
    ASSERT_EQ(result.code, 0) << result.err;

    // Each line without its time, which must read back as exactly the frame's end: frame / 10 s.
    std::vector<std::string> lines;
    std::istringstream file(ReadBytes(dir / "events.jsonl"));
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json parsed = nlohmann::json::parse(line);
        EXPECT_EQ(parsed["time"].get<double>(), parsed["frame"].get<double>() / 10) << line;
        const size_t time = line.find(R"("time": )");
        ASSERT_NE(time, std::string::npos) << line;
        line.erase(time, line.find(", ", time) + 2 - time);
        lines.push_back(line);
    }
    // Steps apply in the frame that reaches them, once its start pass is done, and answers run in the next
    // frame's first phase, before its clock moves: both carry the count of the frame the step applied in.
    const std::vector<std::string> expected = {
        R"({"frame": 1, "service": "ads", "name": "Initialize", "params": [["sdkKey", "test-sdk-key"], )"
        R"(["rewardedUnits", "rv-main"], ["bannerUnits", "bn-main"], ["interstitialUnits", "in-main"], )"
        R"(["debug", false]]})",
        R"({"frame": 1, "service": "publisher", "name": "StickMoved", "level": 1, "params": [["x", 0.0], )"
        R"(["y", 1.0]]})",
        R"({"frame": 1, "service": "publisher", "name": "AdsReady", "level": 1, "params": )"
        R"([["configuration", "{\"testMode\": true}"]]})",
        R"({"frame": 5, "service": "publisher", "name": "StickReleased", "level": 1})",
        // The skipped video: shown, paid for, answered; no reward.
        R"({"frame": 10, "service": "ads", "name": "ShowRewarded", "params": [["placement", "double-oil"]]})",
        R"({"frame": 10, "service": "crash", "name": "ad_impression", "params": [["network", "TestNetwork"], )"
        R"(["adUnit", "rv-main"], ["format", "rewarded"], ["revenueUsd", 0.002]]})",
        R"({"frame": 10, "service": "publisher", "name": "RewardedResult", "level": 1, "params": )"
        R"([["placement", "double-oil"], ["result", "skipped"]]})",
        // Nothing scripted: watched to the end, with the remote bonus on top of the authored reward.
        R"({"frame": 15, "service": "ads", "name": "ShowRewarded", "params": [["placement", "double-oil"]]})",
        R"({"frame": 15, "service": "crash", "name": "ad_impression", "params": )"
        R"([["network", "TestNetwork"], ["adUnit", "rv-main"], ["format", "rewarded"], )"
        R"(["revenueUsd", 0.002]]})",
        R"({"frame": 15, "service": "publisher", "name": "RewardedResult", "level": 1, "params": )"
        R"([["placement", "double-oil"], ["result", "finished"], ["reward", 300]]})",
        // Unavailable: the offer sees no video and never asks.
        R"({"frame": 20, "service": "publisher", "name": "RewardedUnavailable", "level": 1, "params": )"
        R"([["placement", "double-oil"]]})",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Invoke({"prefs", "--store", (dir / "prefs.sqlite3").string(), "get", "money"}).out, "300\n");
}

}  // namespace
}  // namespace app
