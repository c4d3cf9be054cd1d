#include "app/run_command.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "ads/my_ad_manager.h"
#include "app/event_line.h"
#include "app/exit_code.h"
#include "app/file_status.h"
#include "app/game_types.h"
#include "app/json_text.h"
#include "app/output_file.h"
#include "app/play_time.h"
#include "app/remote_values.h"
#include "app/run_summary.h"
#include "app/scene_loading.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/wall_throttle.h"
#include "platform/core/text_file.h"
#include "platform/core/time.h"
#include "platform/scene/process.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/services/remote_config.h"
#include "platform/store/failure_throttle.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_error.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 60.0;
constexpr std::string_view kMoneyKey = "money";
constexpr double kProgressIntervalSeconds = 1.0;

/// Where log lines go: every line to the --log file, or warnings and errors to stderr.
class LogOutput {
public:
    LogOutput(OutputFile& file, std::ostream& err) : mFile(file), mErr(err) {}

    void Write(const platform::LogLine& line) {
        if (mFile.IsOpen()) {
            mFile.Stream() << line.text << '\n';
        } else if (line.level != platform::LogLevel::Normal) {
            mErr << line.text << '\n';
        }
    }

private:
    OutputFile& mFile;
    std::ostream& mErr;
};

/// A progress line to stderr at most once per second of real time, and once at the end.
class ProgressLine {
public:
    ProgressLine(bool enabled, std::ostream& err, uint64_t totalFrames, int fps)
        : mEnabled(enabled), mErr(err), mTotalFrames(totalFrames), mFps(fps) {}

    void Update(uint64_t frame) {
        if (mEnabled && mThrottle.Due())
            Print(frame);
    }
    void Finish(uint64_t frame) {
        if (mEnabled)
            Print(frame);
    }

private:
    void Print(uint64_t frame) {
        mErr << fmt::format("oilport: frame {}/{} ({:.1f} of {:.1f} s of play)\n", frame, mTotalFrames,
                            static_cast<double>(frame) / mFps, static_cast<double>(mTotalFrames) / mFps);
    }

    bool mEnabled;
    std::ostream& mErr;
    uint64_t mTotalFrames;
    int mFps;
    WallThrottle mThrottle{kProgressIntervalSeconds};
};

int ReportProblems(const std::vector<Problem>& problems, std::ostream& err) {
    for (const Problem& problem : problems)
        err << "oilport: " << problem.Format() << '\n';
    return kExitBadData;
}

std::optional<platform::RemoteConfig> LoadRemoteConfig(const std::filesystem::path& path, std::ostream& err) {
    std::string error;
    platform::RemoteConfig config;
    const auto text = platform::ReadTextFile(path, error);
    if (!text || !config.LoadJson(*text, error)) {
        err << fmt::format("oilport: {}: {}\n", path.string(), error);
        return std::nullopt;
    }
    // LoadJson took it, so it parses; the check needs the values as written to say what it got.
    const JsonDocument document = ParseJson(*text);
    if (const auto problems = CheckRemoteValues(*document.value, path.string()); !problems.empty()) {
        ReportProblems(problems, err);
        return std::nullopt;
    }
    return config;
}

/// False, with a message naming the option, when an input file given on the command line is not there or
/// cannot be reached: a typo in a path reads better next to the option it was typed for.
bool InputExists(std::string_view option, const std::filesystem::path& path, std::ostream& err) {
    const FileStatus status = StatusOf(path);
    if (status.state == FileStatus::State::Present)
        return true;
    err << fmt::format("oilport: {} {}: {}\n", option, path.string(),
                       status.state == FileStatus::State::Missing
                           ? "no such file"
                           : fmt::format("cannot be reached ({})", status.reason));
    return false;
}

/// A path given to the run, with the option that named it.
struct NamedPath {
    std::string_view option;
    std::filesystem::path path;
    bool output = false;
};

/// The message refusing the run when an output would be written over an input or over another output,
/// whatever the spelling of either; none when every output is a file of its own.
std::optional<std::string> SharedOutput(const RunOptions& options, const std::filesystem::path& scenePath,
                                        const std::optional<std::filesystem::path>& storePath) {
    std::vector<NamedPath> taken{{"--scene", scenePath}};
    if (storePath) {
        // The store's journal files are part of it.
        taken.push_back({"--store", *storePath});
        for (const char* suffix : {"-wal", "-journal", "-shm", "-lock"})
            taken.push_back({"--store", storePath->string() + suffix});
    }
    if (options.script)
        taken.push_back({"--script", *options.script});
    if (options.remoteConfig)
        taken.push_back({"--remote-config", *options.remoteConfig});
    const std::pair<std::string_view, const std::optional<std::filesystem::path>*> outputs[] = {
        {"--events", &options.events}, {"--log", &options.log}, {"--report", &options.report}};
    for (const auto& [option, output] : outputs) {
        if (!*output)
            continue;
        for (const NamedPath& other : taken) {
            if (SameFile(**output, other.path)) {
                return fmt::format("{} {} and {} {} are the same file; an output must not overwrite {}",
                                   option, (*output)->string(), other.option, other.path.string(),
                                   other.output ? "another" : "an input");
            }
        }
        taken.push_back({option, **output, true});
    }
    return std::nullopt;
}

uint64_t PlannedFrames(const RunOptions& options, const Script& script, const ScriptPlayer& player) {
    if (options.seconds) {
        return FramesOf(*options.seconds, options.fps);
    }
    if (!script.steps.empty())
        return player.LastFrame();
    return FramesOf(kDefaultSeconds, options.fps);
}

}  // namespace

int RunGame(const RunOptions& options, ProgramContext& context, const RunHooks& hooks) {
    const auto wallStart = SteadyClock::now();
    std::ostream& err = context.err;
    RegisterGameTypes();

    const std::filesystem::path scenePath = ScenePath(options.scene, context.environment);
    const auto storePath = options.store ? options.store : DefaultStorePath(context.environment);
    // Before anything is read or written: an output over an input would destroy it.
    if (const auto shared = SharedOutput(options, scenePath, storePath)) {
        err << "oilport: " << *shared << '\n';
        return kExitUsage;
    }

    // Every input is checked before the store is touched, so a typo never leaves a new or changed store.
    if ((options.script && !InputExists("--script", *options.script, err)) ||
        (options.remoteConfig && !InputExists("--remote-config", *options.remoteConfig, err)) ||
        (IsScenePath(options.scene) && !InputExists("--scene", options.scene, err))) {
        return kExitBadData;
    }
    Script script;
    if (options.script) {
        ScriptParse parse = LoadScriptFile(*options.script);
        if (!parse.Ok())
            return ReportProblems(parse.problems, err);
        script = std::move(parse.script);
    }
    std::optional<platform::RemoteConfig> remote;
    if (options.remoteConfig) {
        remote = LoadRemoteConfig(*options.remoteConfig, err);
        if (!remote)
            return kExitBadData;
    }
    if (const FileStatus scene = StatusOf(scenePath);
        !IsScenePath(options.scene) && scene.state != FileStatus::State::Present) {
        err << fmt::format("oilport: no scene named '{}' (looked for {}{})\n", options.scene,
                           scenePath.string(),
                           scene.state == FileStatus::State::Unreachable ? ": " + scene.reason : "");
        return kExitBadData;
    }
    // Read and parsed once: checked now, before the store is touched, and built from the same document.
    const platform::SceneDocument scene = platform::SceneDocument::Read(scenePath);
    if (const auto problems = ValidateScene(scene, AssetsFolder(context.environment)); !problems.empty())
        return ReportProblems(problems, err);
    if (!storePath) {
        err << "oilport: no --store given, and neither XDG_DATA_HOME nor HOME says where the default one "
               "lives\n";
        return kExitUsage;
    }

    // Outputs, then the store: declared in this order so that they outlive the process writing to them.
    // Each goes in place only at the end, so a store refused below leaves every output path as it was.
    OutputFile eventsFile;
    OutputFile logFile;
    OutputFile reportFile;
    if (!eventsFile.Open(options.events, err) || !logFile.Open(options.log, err) ||
        !reportFile.Open(options.report, err)) {
        return kExitBadData;
    }
    LogOutput logOutput(logFile, err);
    if (hooks.eventsOpen) {
        hooks.eventsOpen([&eventsFile](const std::string& line) {
            if (eventsFile.IsOpen())
                eventsFile.Stream() << line << '\n';
        });
    }
    std::unique_ptr<platform::SqliteStore> store;
    try {
        store = hooks.storeVfs.empty() ? platform::SqliteStore::Open(*storePath)
                                       : platform::SqliteStore::Open(*storePath, hooks.storeVfs);
    } catch (const std::exception& failure) {
        err << "oilport: " << failure.what() << '\n';
        return kExitBadData;
    }
    // A value the game reads as one kind but finds stored as another would read as the default, and the
    // first write would replace what the player had.
    if (const auto money = store->Find(kMoneyKey); money && money->Kind() != platform::PrefKind::Int) {
        err << fmt::format(
            "oilport: preferences file '{}' holds key \"{}\" as {}, but the game keeps it as an "
            "int; the file is left as it is\n",
            storePath->string(), kMoneyKey, platform::KindName(money->Kind()));
        return kExitBadData;
    }
    uint64_t frames = 0;
    // A full disk fails the commit of every frame; the log hears of it once a minute of play, not per frame.
    platform::FailureThrottle storeFailures;
    const auto logStoreFailure = [&](const std::optional<std::string>& line) {
        if (line)
            logOutput.Write({platform::LogLevel::Error, "[STORE] " + *line});
    };
    store->SetErrorHandler([&](const std::string& message) {
        logStoreFailure(storeFailures.Failed(message, static_cast<double>(frames) / options.fps));
    });

    // The session: the process, its outputs and the scene.
    ScriptPlayer player(script, options.fps);
    const uint64_t plannedFrames = PlannedFrames(options, script, player);
    std::vector<BuiltSite> builtSites;
    store->HoldCommits(options.storeSync != StoreSync::Frame);
    const auto fps = static_cast<uint64_t>(options.fps);
    {
        platform::Process process(*store, platform::FakeServices::Make, options.seed);
        // The ad manager answers before the first scene is built, and stays through reloads.
        MyAdManager::InstallFor(process).DebugMode = options.adsDebug;
        process.GetLog().SetSink([&](const platform::LogLine& line) { logOutput.Write(line); });
        // Lines and events stream out as they come; keeping them too would grow without bound over long runs.
        process.GetLog().SetRetainLines(false);
        process.ServiceEvents().SetRetainEvents(false);
        process.ServiceEvents().SetSink([&](const platform::ServiceEvent& event) {
            // The frame's end on the virtual clock: the clock's running sum drifts from it by rounding.
            const double playSeconds = static_cast<double>(event.frame) / options.fps;
            if (eventsFile.IsOpen())
                eventsFile.Stream() << FormatEventLine(event, playSeconds) << '\n';
            if (auto built = BuiltSiteOf(event, playSeconds, *store))
                builtSites.push_back(std::move(*built));
            if (hooks.serviceEvent)
                hooks.serviceEvent(event);
        });
        if (remote)
            process.Remote() = *remote;
        platform::World& world = process.GetWorld();
        world.GetClock().SetTargetFrameRate(options.fps);
        if (options.date)
            world.GetClock().SetWallNow(*options.date);

        std::vector<Problem> problems;
        if (!LoadScene(world, SceneName(options.scene), scene, AssetsFolder(context.environment), problems)) {
            return ReportProblems(problems, err);
        }
        // Loading wrote the scene's first state; the log it leaves is copied into the file off this thread.
        store->RequestCheckpoint();
        if (hooks.sceneLoaded)
            hooks.sceneLoaded(process);

        // Frames on the virtual clock; script steps go in before the frame that reaches them.
        const double frameSeconds = 1.0 / options.fps;
        ProgressLine progress(options.progress, err, plannedFrames, options.fps);
        bool quit = false;
        world.SetStartPassEndHandler([&] { quit = !player.ApplyDue(process, frames + 1); });
        while (frames < plannedFrames && !quit) {
            if (hooks.frameStarting && !hooks.frameStarting(process))
                break;
            player.QueueDueKeys(process, frames + 1);
            world.Tick(frameSeconds);
            ++frames;
            if (options.storeSync == StoreSync::Second && frames % fps == 0)
                store->CommitNow();
            if (hooks.frameDone)
                hooks.frameDone(process);
            progress.Update(frames);
        }
        world.SetStartPassEndHandler({});
        progress.Finish(frames);

        // The player leaves: focus goes, then the app pauses (each only if the script has not already done
        // so), then the app is told it quits, then the scene goes and the process ends, committing what its
        // last hooks wrote.
        if (player.HasFocus())
            world.NotifyFocus(false);
        if (!player.Paused())
            world.NotifyPause(true);
        world.NotifyQuit();
        world.UnloadScene();
    }
    store->CommitNow();
    logStoreFailure(storeFailures.Flush());
    const double wallSeconds = std::chrono::duration<double>(SteadyClock::now() - wallStart).count();
    // What the player will find next time, not what this run reached and could not save.
    RunSummary summary = Summarize(store->Committed(), frames, options.fps, wallSeconds);
    summary.scene = SceneName(options.scene);
    summary.seed = options.seed;
    summary.built = std::move(builtSites);
    summary.unsavedChanges = store->PendingCount();
    const bool storeFailed = summary.unsavedChanges > 0;
    // Closing would try once more; the summary above must stay the truth about the file.
    store->DiscardPending();
    store.reset();

    if (reportFile.IsOpen())
        reportFile.Stream() << FormatReport(summary);
    bool written = eventsFile.Close(err);
    written = logFile.Close(err) && written;
    written = reportFile.Close(err) && written;
    if (!options.quiet)
        context.out << FormatSummaryText(summary);
    if (storeFailed)
        err << fmt::format("oilport: {}: the last progress could not be saved\n", storePath->string());
    return written && !storeFailed ? kExitOk : kExitBadData;
}

}  // namespace app
