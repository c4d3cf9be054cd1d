/*
 * Plays whole runs of the game and checks what they leave behind: exit code, report, event file,
 * log, stderr and the preferences store. A test goes in either by Invoke, which takes the
 * program's arguments and hands back code and output, or by the fixture's Run, which calls RunGame
 * directly so that hooks can add objects and look inside the process. Components planted by the
 * first hook write what they see into the store. The second hook copies live state into locals of
 * the test, and the rest is read from files once the run is over.
 */
#include "app/run_command.h"

#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"
#include "platform/scene/process.h"
#include "platform/services/rewarded_outcome.h"

namespace app {
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

/// Appends one entry to the store's "journal" text, so what the game saw survives the run.
void Journal(const std::string& entry) {
    platform::PreferencesStore& store = platform::Process::Current()->Prefs();
    // The first entry goes in without a comma and later ones are joined on: "focus:false" followed
    // by "pause:true" gives "focus:false,pause:true". The order of entries is therefore the order
    // of the calls.
    const std::string journal = store.GetString("journal");
    store.SetString("journal", journal.empty() ? entry : journal + "," + entry);
}

/// Writes down the app notifications, key presses and its own end.
class NotificationJournal : public platform::Component {
public:
    void OnUpdate() override {
        platform::World& world = *GetWorld();
        // Keys are asked in this fixed order, so two that go down in one frame are written Space
        // first, whichever the script named first. The expected "Space@15,X@15" depends on it.
        for (const char* key : {"Space", "X"}) {
            if (world.GetKeyboard().GetKeyDown(key)) {
                Journal(fmt::format("{}@{}", key, world.GetClock().FrameCount()));
            }
        }
    }
    void OnAppFocus(bool hasFocus) override { Journal(fmt::format("focus:{}", hasFocus)); }
    void OnAppPause(bool paused) override { Journal(fmt::format("pause:{}", paused)); }
    // The entry is written while the world is being torn down, so the store must still take writes
    // then. Being last in each expected journal, it also shows that the leaving notifications came
    // before it.
    void OnDestroy() override { Journal("destroyed"); }
};

/// Draws from the process's generators every frame, stores the draws and reports some to a pretend publisher,
/// so that runs of different seeds differ everywhere.
class NoisyPublisher : public platform::Component {
public:
    void OnUpdate() override {
        platform::Process& process = *platform::Process::Current();
        // Both generators are drawn from on each update, not just on the reported ones, so one
        // draw more or less anywhere shifts what follows and shows in the files.
        const int roll = process.GetRandom().Range(0, 1000);
        const double share = process.ShuffleRandom().Value();
        // Adds 0, 1 or 2 per frame to the stored total, which makes the final number depend on the
        // whole sequence of rolls and not only on the last one.
        process.Prefs().SetInt("total-drill-count", process.Prefs().GetInt("total-drill-count") + roll % 3);
        process.Prefs().SetFloat("last-share", static_cast<float>(share));
        // The count is raised before the test, so the first report comes on the 20th update with
        // number 20 / 20 = 1, and 180 updates give nine reports.
        if (++mFrames % 20 == 0) {
            process.ServiceEvents().Record(
                {0,
                 0,
                 "publisher",
                 "Roll",
                 mFrames / 20,
                 {{"roll", int64_t{roll}}, {"share", share}, {"even", roll % 2 == 0}}});
        }
    }

private:
    // Counts this component's own updates, which match the world's frames only if it was added
    // before the first one.
    int mFrames = 0;
};

/// A button that counts its taps into the store.
class CountingButton : public platform::Component, public platform::Clickable {
public:
    // Set to false by a test to get a button that is found but refuses the click.
    bool interactable = true;
    bool Click() override {
        // The refusal comes before the store is touched, so a locked button leaves "clicks" alone.
        // The false result is what the script's "did not take the click" warning is expected to
        // follow from.
        if (!interactable)
            return false;
        platform::PreferencesStore& store = platform::Process::Current()->Prefs();
        store.SetInt("clicks", store.GetInt("clicks") + 1);
        return true;
    }
};

// Gives each test its own directory and output streams. GoogleTest builds a new fixture object per
// test, so stores and scripts of one test are not seen by another, but several runs inside one
// test do share them.
class AppRun : public ::testing::Test {
protected:
    std::filesystem::path Path(const std::string& name) const { return mDir / name; }

    /// Runs in-process with hooks; stdout and stderr land in mOut and mErr.
    int Run(RunOptions options, const RunHooks& hooks = {}) {
        // Emptied at the start of each run, since a test may run several times and compares or
        // prints only what the latest run wrote.
        mOut.str("");
        mErr.str("");
        ProgramContext context{mOut, mErr, Environment{}};
        return RunGame(options, context, hooks);
    }
    std::string PrefsList(const std::filesystem::path& store) {
        // Reads the store through the program's own command, so it must be called after the run
        // has returned and its last values are written.
        return Invoke({"prefs", "--store", store.string(), "list"}).out;
    }
    /// A quiet run over a scene of one crate, so that only what a test adds is in the world.
    RunOptions Options(const std::string& storeName) const {
        // Written again on each call with the same text, which is harmless when a test asks for
        // several option sets. No duration is set here, so the caller's script or its own seconds
        // decide when the run ends.
        WriteBytes(Path("crate.json"), R"({"version": 1, "objects": [{"name": "Crate"}]})");
        RunOptions options;
        options.scene = Path("crate.json").string();
        options.store = Path(storeName);
        options.quiet = true;
        return options;
    }

    TempDir mDir;
    std::ostringstream mOut;
    std::ostringstream mErr;
};

TEST_F(AppRun, TwoSecondsOfTheDefaultSceneExitCleanlyAndReport) {
    const Invocation result = Invoke({"run", "--store", Path("prefs.sqlite3").string(), "--seconds", "2",
                                      "--report", Path("report.json").string()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(Path("prefs.sqlite3")));
    // Two seconds of play are 120 frames, so a frame stands for 1/60 s. Other frame numbers
    // expected in these tests follow from that rate.
    EXPECT_NE(result.out.find("ran scene 'default' with seed 1: 120 frames, 2 s of play"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("money 400, session-minutes 0"), std::string::npos) << result.out;

    // Everything but the real time the run took is fixed.
    std::string report = ReadBytes(Path("report.json"));
    const size_t wall = report.find("  \"wallSeconds\": ");
    // Has to stop the test here: erasing from npos would throw std::out_of_range instead of
    // reporting a missing line.
    ASSERT_NE(wall, std::string::npos) << report;
    // Removes the whole line with its newline. If it began at 20 and its newline stood at 45, 45 -
    // 20 + 1 = 26 characters would go, and the next line would move up into its place.
    report.erase(wall, report.find('\n', wall) - wall + 1);
    // Compared as bytes, so the order of keys, the indentation and the form "2.0" are all part of
    // what is checked.
    EXPECT_EQ(
        report,
        "{\n  \"frames\": 120,\n  \"playSeconds\": 2.0,\n  \"money\": 400,\n  \"counters\": {\n"
        "    \"session-minutes\": 0,\n    \"total-construction-count\": 0,\n    \"total-drill-count\": 0,\n"
        "    \"total-driller-bought\": 0\n  }\n}\n");
}

TEST_F(AppRun, SameSeedAndScriptGiveByteIdenticalEventsAndStore) {
    WriteBytes(Path("script.json"), R"({"steps": [{"at": 0.5, "joystick": [1, 1]}, {"at": 1.2, "key": "X"},
        {"at": 2, "focus": false}, {"at": 2.5, "focus": true}, {"at": 3, "quit": true}]})");
    // Only the set-up hook is filled in. The publisher has to exist before the first frame for its
    // 20th update to fall on frame 20.
    const RunHooks hooks{[](platform::Process& process) {
                             process.GetWorld().CreateObject("Publisher")->AddComponent<NoisyPublisher>();
                         },
                         {}};
    const auto runWithSeed = [&](const std::string& name, uint64_t seed) {
        // Each name gets its own store and event file. On a shared store the second run would go
        // on adding to the first one's "total-drill-count", and equal seeds would no longer give
        // equal stores.
        RunOptions options = Options(name + ".sqlite3");
        options.script = Path("script.json");
        options.seed = seed;
        options.events = Path(name + ".events");
        EXPECT_EQ(Run(options, hooks), 0) << mErr.str();
        return std::make_pair(ReadBytes(Path(name + ".events")), PrefsList(Path(name + ".sqlite3")));
    };
    const auto first = runWithSeed("first", 7);
    const auto second = runWithSeed("second", 7);
    const auto otherSeed = runWithSeed("other", 8);

    // The script quits at 3 s, which is 180 frames and so 180 / 20 = 9 lines. The half second
    // without focus is counted in, so updates are expected to go on through it.
    EXPECT_EQ(std::count(first.first.begin(), first.first.end(), '\n'), 9) << first.first;
    // A reverse search that starts at position 0 can match only there, which makes this a test for
    // a prefix.
    EXPECT_EQ(first.first.rfind(R"({"frame": 20, "time": )", 0), 0u) << first.first;
    EXPECT_EQ(first, second);
    // Without a differing seed the equality above would also hold if the draws reached neither
    // file. Both the events and the store have to change.
    EXPECT_NE(first.first, otherSeed.first);
    EXPECT_NE(first.second, otherSeed.second);
}

TEST_F(AppRun, FocusPauseAndQuitStepsReachTheGameAndTheRunEndsAsThePlayerLeaving) {
    // One script and what it must lead to. An empty `seconds` stands for a run without a time
    // limit, and `frames` is the world's frame count at the end.
    struct Case {
        std::string steps;
        std::optional<double> seconds;
        uint64_t frames;
        std::string journal;
    };
    // In the first case the quit at 2 s ends the run at frame 120 despite the limit of 10 s, and
    // the "X" listed after it is not delivered. Focus and pause had been restored, so leaving
    // sends both again. Space at 1.5 s lands on frame 90.
    const Case cases[] = {
        {R"({"at": 0.5, "focus": false}, {"at": 0.5, "pause": true}, {"at": 1, "pause": false},
            {"at": 1, "focus": true}, {"at": 1.5, "key": "Space"}, {"at": 2, "quit": true},
            {"at": 2, "key": "X"})",
         10.0, 120,
         "focus:false,pause:true,pause:false,focus:true,Space@90,focus:false,pause:true,destroyed"},
        // Already gone when the run ends: nothing is sent twice.
        {R"({"at": 1, "focus": false}, {"at": 1, "pause": true})", 2.0, 120,
         "focus:false,pause:true,destroyed"},
        // Without --seconds the run lasts until the last step's frame; a step listed late waits its turn.
        {R"({"at": 0.25, "key": "X"}, {"at": 0.1, "key": "Space"})", std::nullopt, 15,
         "Space@15,X@15,focus:false,pause:true,destroyed"},
    };
    for (const Case& c : cases) {
        // A directory per case keeps the journals apart. In the fixture's shared one, each case
        // would append to the text of the case before.
        TempDir dir;
        WriteBytes(dir / "script.json", R"({"steps": [)" + c.steps + "]}");
        RunOptions options;
        options.store = dir / "prefs.sqlite3";
        options.script = dir / "script.json";
        options.seconds = c.seconds;
        options.report = dir / "report.json";
        options.quiet = true;
        // Filled by the end hook, while the process can still be asked. After Run returns, only
        // the files are left to look at.
        uint64_t frames = 0;
        const RunHooks hooks{
            [](platform::Process& process) {
                process.GetWorld().CreateObject("Journal")->AddComponent<NotificationJournal>();
            },
            [&](platform::Process& process) { frames = process.GetWorld().GetClock().FrameCount(); }};
        EXPECT_EQ(Run(options, hooks), 0) << mErr.str();
        EXPECT_EQ(frames, c.frames) << c.steps;
        // The comma in the pattern closes the number, so 15 would not be found in a report that
        // says 150.
        EXPECT_NE(ReadBytes(dir / "report.json").find(fmt::format("\"frames\": {},", c.frames)),
                  std::string::npos);
        EXPECT_EQ(Invoke({"prefs", "--store", (dir / "prefs.sqlite3").string(), "get", "journal"}).out,
                  c.journal + "\n")
            << c.steps;
    }
}

TEST_F(AppRun, InputStepsDriveJoystickPlayerButtonsAndRewardedOutcomes) {
    // Steps are numbered from 0 in the warnings, so the click on Locked is step 4 and the key Q is
    // step 9. Inserting a step moves the numbers expected below.
    WriteBytes(Path("script.json"), R"({"steps": [
        {"at": 0, "joystick": [3, 4]}, {"at": 0, "place": [-18.5, 0, -87.25]},
        {"at": 0.1, "click": "Canvas/Popup/BuyButton"}, {"at": 0.1, "click": "Canvas/Popup/BuyButton"},
        {"at": 0.2, "click": "Canvas/Popup/Locked"}, {"at": 0.2, "click": "Canvas/Popup/Missing"},
        {"at": 0.2, "click": "Canvas"},
        {"at": 0.3, "rewarded": "failed"}, {"at": 0.3, "rewarded": "watched"}, {"at": 0.3, "key": "Q"}]})");
    RunOptions options = Options("prefs.sqlite3");
    options.script = Path("script.json");
    options.log = Path("run.log");
    glm::vec2 joystick{0.0f};
    glm::vec3 playerAt{0.0f};
    std::vector<platform::RewardedOutcome> rewarded;
    const RunHooks hooks{[](platform::Process& process) {
                             platform::World& world = process.GetWorld();
                             world.CreateObject("Hero")->SetTag("Player");
                             // Names from the root down make up the path a click step gives.
                             // Canvas itself gets no clickable component, which is what step 6
                             // runs into.
                             platform::GameObject* popup = world.CreateObject("Canvas")->CreateChild("Popup");
                             popup->CreateChild("BuyButton")->AddComponent<CountingButton>();
                             popup->CreateChild("Locked")->AddComponent<CountingButton>()->interactable =
                                 false;
                         },
                         [&](platform::Process& process) {
                             platform::World& world = process.GetWorld();
                             joystick = {world.GetJoystick().x(), world.GetJoystick().y()};
                             playerAt = world.FindWithTag("Player")->GetTransform().Position();
                             // Nothing in this world asks for a rewarded video, so both outcomes
                             // are still queued at the end, in the order of the script.
                             const auto& queue = process.Statics<platform::ScriptedRewardedOutcomes>().queue;
                             rewarded.assign(queue.begin(), queue.end());
                         }};
    EXPECT_EQ(Run(options, hooks), 0) << mErr.str();

    // The stick (3, 4) has length 5 and is brought to length 1: 3 / 5 = 0.6 and 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(joystick.x, 0.6f);
    EXPECT_FLOAT_EQ(joystick.y, 0.8f);
    // Exact comparison works because -18.5 and -87.25 have exact binary forms.
    EXPECT_EQ(playerAt, glm::vec3(-18.5f, 0, -87.25f));
    EXPECT_EQ(rewarded, (std::vector{platform::RewardedOutcome::Failed, platform::RewardedOutcome::Watched}));
    // Two clicks on the same button at the same time count separately, and the locked one adds
    // nothing.
    EXPECT_EQ(Invoke({"prefs", "--store", Path("prefs.sqlite3").string(), "get", "clicks"}).out, "2\n");
    const std::string log = ReadBytes(Path("run.log"));
    EXPECT_NE(log.find("[SCRIPT] step 4: 'Canvas/Popup/Locked' did not take the click\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[SCRIPT] step 5: no active object at 'Canvas/Popup/Missing' to click\n"),
              std::string::npos);
    EXPECT_NE(log.find("[SCRIPT] step 6: 'Canvas' has nothing clickable\n"), std::string::npos);
    EXPECT_NE(log.find("[SCRIPT] step 9: the game reads no key 'Q' (it reads Space and X)\n"),
              std::string::npos);
    EXPECT_EQ(mErr.str(), "") << "with --log, warnings go to the file only";
}

TEST_F(AppRun, WithoutAPlayerPlaceWarnsOnStderrAndTheRunGoesOn) {
    WriteBytes(Path("script.json"), R"({"steps": [{"at": 0, "place": [1, 2, 3]}, {"at": 1, "quit": true}]})");
    RunOptions options = Options("prefs.sqlite3");
    options.script = Path("script.json");
    EXPECT_EQ(Run(options), 0);
    // The whole stream is compared, so the warning must be the only thing on stderr. It appears
    // there even though the run is quiet, because no log file was named.
    EXPECT_EQ(mErr.str(), "[SCRIPT] step 0: no active object tagged 'Player' to place\n");
}

TEST_F(AppRun, RemoteValuesReachTheProcessBeforeTheFirstFrame) {
    WriteBytes(Path("remote.json"), R"({"interstitial-interval": 30, "ads-enabled": false})");
    RunOptions options = Options("prefs.sqlite3");
    options.remoteConfig = Path("remote.json");
    options.seconds = 0.5;
    // The starting values and the fallbacks passed in the hook (45 and true) all differ from the
    // file's, so 30 and false can come only from the file.
    int interval = 0;
    bool adsEnabled = true;
    const RunHooks hooks{[&](platform::Process& process) {
                             interval = process.Remote().GetInt("interstitial-interval", 45);
                             adsEnabled = process.Remote().GetBool("ads-enabled", true);
                         },
                         {}};
    EXPECT_EQ(Run(options, hooks), 0) << mErr.str();
    EXPECT_EQ(interval, 30);
    EXPECT_FALSE(adsEnabled);
}

TEST_F(AppRun, BadInputsExitThreeNamingTheFileAndNeverTouchTheStore) {
    WriteBytes(Path("array.json"), "[1, 2]");
    WriteBytes(Path("text-interval.json"), R"({"interstitial-interval": "x", "unknown-to-the-game": "y"})");
    // 3000000000 is a whole number but lies above 2147483647, the largest 32-bit int, so it must
    // be refused rather than wrapped.
    WriteBytes(Path("huge-interval.json"), R"({"interstitial-interval": 3000000000})");
    WriteBytes(Path("bad-scene.json"), R"({"version": 1, "objects": [{"name": ""}]})");
    WriteBytes(Path("corrupt.sqlite3"), std::string(2048, 'x'));
    // `errorFragment` is looked for anywhere in stderr, and `store` is the file name handed to
    // --store.
    struct Case {
        std::vector<std::string> args;
        std::string errorFragment;
        std::string store;
    };
    // All but the last case name a store that does not exist yet, so its later presence would show
    // that the run opened it too early. The last has no bad argument and fails on the store
    // itself.
    const Case cases[] = {
        {{"--remote-config", Path("array.json").string()},
         Path("array.json").string() + ": expected a JSON object of remote values, got an array",
         "new.sqlite3"},
        {{"--remote-config", Path("text-interval.json").string()},
         Path("text-interval.json").string() +
             ": /interstitial-interval: expected an int (a whole number that fits 32 bits), got \"x\"",
         "new.sqlite3"},
        {{"--remote-config", Path("huge-interval.json").string()},
         ": /interstitial-interval: expected an int (a whole number that fits 32 bits), got 3000000000",
         "new.sqlite3"},
        {{"--remote-config", Path("absent.json").string()},
         "--remote-config " + Path("absent.json").string() + ": no such file",
         "new.sqlite3"},
        {{"--script", Path("absent.json").string()},
         "--script " + Path("absent.json").string() + ": no such file",
         "new.sqlite3"},
        {{"--scene", Path("absent.json").string()},
         "--scene " + Path("absent.json").string() + ": no such file",
         "new.sqlite3"},
        {{"--scene", "nowhere"}, "no scene named 'nowhere' (looked for ", "new.sqlite3"},
        {{"--scene", Path("bad-scene.json").string()},
         Path("bad-scene.json").string() + ": /objects/0/name: expected",
         "new.sqlite3"},
        {{"--events", Path("no-folder/events.jsonl").string()},
         "events.jsonl: cannot be written",
         "new.sqlite3"},
        {{}, Path("corrupt.sqlite3").string(), "corrupt.sqlite3"},
    };
    for (const Case& c : cases) {
        // The one-second limit keeps the test short if a bad input were accepted and the game
        // began to play.
        std::vector<std::string> args = {"run", "--seconds", "1", "--store", Path(c.store).string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Invocation result = Invoke(args);
        EXPECT_EQ(result.code, 3) << c.errorFragment;
        EXPECT_NE(result.err.find(c.errorFragment), std::string::npos) << result.err;
        // The cases share one directory, so a store created by any of them would fail this check
        // in its own round and in the later ones.
        EXPECT_FALSE(std::filesystem::exists(Path("new.sqlite3"))) << c.errorFragment;
    }
    EXPECT_EQ(ReadBytes(Path("corrupt.sqlite3")), std::string(2048, 'x'));
}

}  // namespace
}  // namespace app
