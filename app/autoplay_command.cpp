/*
 * Plays one scene with the autopilot inside the frame loop of a normal run, then turns the record
 * of that game into a report, two optional pictures and a text summary. RunAutoplay settles the
 * store and tests the output paths first, because the game that follows can be long. During
 * RunGame the hooks carry the work: they pass each frame to the ad answers and the pilot, count
 * service events and receive the writer for decision lines. The hooks share one frame counter,
 * from which the seconds of play are computed. Afterwards the pilot is finished, its record goes
 * into the summary, and the outputs are made from that summary.
 */
#include "app/autoplay_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "app/autoplay_report.h"
#include "app/environment.h"
#include "app/exit_code.h"
#include "app/file_status.h"
#include "app/output_file.h"
#include "app/run_command.h"
#include "app/wall_throttle.h"
#include "autopilot/ad_answers.h"
#include "autopilot/autopilot.h"
#include "autopilot/pictures.h"
#include "platform/scene/process.h"
#include "platform/services/service_event.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Both the rate given to the run and the divisor that turns the frame count into seconds, so the
// two must not drift apart: 5400 frames are 90 s of play.
constexpr int kFps = 60;
constexpr double kProgressIntervalSeconds = 1.0;

/// A fresh folder for the store of a run given none; removed with everything in it when the run ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes over the six X in place, so it needs a writable buffer that ends with
        // them.
        std::string pattern = (std::filesystem::temp_directory_path() / "oilport-autoplay-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code keeps a filesystem error from being thrown out of the
        // destructor, which would end the program.
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    // A copy would remove the same folder when it is destroyed, perhaps while the first object
    // still needs it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// Empty when no folder could be made.
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

/// The progress line: rewritten in place on a terminal, a plain line each time otherwise.
class ProgressLine {
public:
    // Rewriting in place needs the stream to be std::cerr itself, compared by address, and its
    // descriptor to be a terminal. Another stream gets plain lines without escape codes.
    ProgressLine(bool enabled, std::ostream& err)
        : mEnabled(enabled), mErr(err), mInPlace(&err == &std::cerr && isatty(STDERR_FILENO) == 1) {}

    void Update(const Autopilot& pilot, double gameSeconds) {
        if (mEnabled && mThrottle.Due())
            Print(pilot, gameSeconds);
    }
    void Finish(const Autopilot& pilot, double gameSeconds) {
        if (!mEnabled)
            return;
        // Goes past the throttle, so the last line shows the state at the end of the game.
        Print(pilot, gameSeconds);
        // The line rewritten in place has no newline of its own; without this one the next message
        // would continue on it.
        if (mInPlace)
            mErr << '\n';
    }

private:
    void Print(const Autopilot& pilot, double gameSeconds) {
        const Decision& now = pilot.Current();
        const std::string line =
            fmt::format("oilport: {:.0f} s of play, {} {}, money {}, {} constructions", gameSeconds, now.goal,
                        now.target.empty() ? "-" : now.target, pilot.Money(), pilot.Stage());
        if (mInPlace)
            mErr << "\r\x1b[K" << line << std::flush;
        else
            mErr << line << '\n';
    }

    bool mEnabled;
    std::ostream& mErr;
    bool mInPlace;
    WallThrottle mThrottle{kProgressIntervalSeconds};
};

/// The message refusing a picture or report written over an input or another output.
std::optional<std::string> SharedOutput(const AutoplayOptions& options, const RunOptions& run) {
    // Paths already spoken for, each with its option for the message. An output that passes is
    // added, so later outputs are compared with it too: if --report and --map name one file, the
    // map is refused with --report as the other side.
    std::vector<std::pair<std::string_view, std::filesystem::path>> taken;
    if (run.store)
        taken.emplace_back("--store", *run.store);
    if (options.events)
        taken.emplace_back("--events", *options.events);
    if (options.log)
        taken.emplace_back("--log", *options.log);
    const std::pair<std::string_view, const std::optional<std::filesystem::path>*> outputs[] = {
        {"--report", &options.report}, {"--plot", &options.plot}, {"--map", &options.map}};
    for (const auto& [option, output] : outputs) {
        if (!*output)
            continue;
        for (const auto& [other, path] : taken) {
            if (SameFile(**output, path)) {
                return fmt::format("{} {} and {} {} are the same file; an output must not overwrite another",
                                   option, (*output)->string(), other, path.string());
            }
        }
        taken.emplace_back(option, **output);
    }
    return std::nullopt;
}

}  // namespace

int RunAutoplay(const AutoplayOptions& options, ProgramContext& context) {
    const auto wallStart = SteadyClock::now();
    RunOptions run;
    run.scene = options.scene;
    run.store = options.store;
    run.seed = options.seed;
    run.seconds = options.seconds;
    run.fps = kFps;
    run.events = options.events;
    run.log = options.log;
    run.quiet = true;
    // A bot's game runs for hours of play; one commit per second of play keeps the disk out of the way.
    run.storeSync = StoreSync::Second;

    // Lives until the function returns, so the folder outlasts RunGame and is removed on each
    // return below.
    TemporaryFolder temporary;
    if (!run.store) {
        if (temporary.Path().empty()) {
            context.err << "oilport: no temporary folder for the store could be made; give --store FILE\n";
            return kExitBadData;
        }
        run.store = temporary.Path() / "prefs.sqlite3";
    }
    if (const auto shared = SharedOutput(options, run)) {
        context.err << "oilport: " << *shared << '\n';
        return kExitUsage;
    }
    // A picture that cannot be written would be found out only after hours of play.
    for (const auto* picture : {&options.plot, &options.map}) {
        if (!*picture)
            continue;
        // A bare name such as plot.png has an empty parent path; made absolute first, its parent
        // is the current folder.
        const std::filesystem::path folder = std::filesystem::absolute(**picture).parent_path();
        if (!StatusOf(folder).folder) {
            context.err << fmt::format("oilport: {}: no folder {} to write it in\n", (*picture)->string(),
                                       folder.string());
            return kExitBadData;
        }
    }
    OutputFile reportFile;
    if (!reportFile.Open(options.report, context.err))
        return kExitBadData;

    // Empty until the eventsOpen hook is called. The pilot's callback holds it by reference, so it
    // picks up the writer then and drops decisions while there is none.
    std::function<void(const std::string&)> writeEventLine;
    Autopilot pilot([&](double seconds, const Decision& decision) {
        if (writeEventLine)
            writeEventLine(FormatDecisionLine(seconds, decision));
    });
    ProgressLine progress(options.progress, context.err);
    // Frames completed. frameStarting reads it before the increment and frameDone after, so around
    // the first frame the pilot is told 0 s and then 1/60 s.
    uint64_t frames = 0;
    AutoplaySummary summary;
    RunHooks hooks;
    hooks.serviceEvent = [&](const platform::ServiceEvent& event) {
        ++summary.events[event.service][event.name];
    };
    hooks.eventsOpen = [&](std::function<void(const std::string&)> writer) {
        writeEventLine = std::move(writer);
    };
    AdAnswers answers(options.adsWatched, options.seed);
    hooks.frameStarting = [&](platform::Process& process) {
        answers.BeforeFrame(process);
        return pilot.BeforeFrame(process, static_cast<double>(frames) / kFps);
    };
    hooks.frameDone = [&](platform::Process& process) {
        ++frames;
        const double seconds = static_cast<double>(frames) / kFps;
        pilot.AfterFrame(process, seconds);
        progress.Update(pilot, seconds);
    };
    if (const int code = RunGame(run, context, hooks); code != kExitOk)
        return code;
    pilot.Finish();

    summary.scene = SceneName(options.scene);
    summary.seed = options.seed;
    summary.gameSeconds = static_cast<double>(frames) / kFps;
    summary.money = pilot.Money();
    summary.adsWatched = options.adsWatched;
    summary.adsAnswered = answers.Answered();
    summary.adsShown = answers.Watched();
    summary.record = pilot.Record();
    // A take-off wins when the record also holds a stall; a record with neither counts as the time
    // limit.
    summary.result = summary.record.takeOffSeconds ? "take-off"
                     : summary.record.stall        ? "stalled"
                                                   : "time-limit";
    summary.wallSeconds = std::chrono::duration<double>(SteadyClock::now() - wallStart).count();
    progress.Finish(pilot, summary.gameSeconds);

    if (reportFile.IsOpen())
        reportFile.Stream() << FormatAutoplayReport(summary);
    if (!reportFile.Close(context.err))
        return kExitBadData;
    std::string error;
    // The test stops at the first failure, so a failed plot leaves the map undrawn and error holds
    // the plot's message.
    if ((options.plot && !DrawMoneyPlot(summary.record, *options.plot, error)) ||
        (options.map && !DrawMap(summary.record, *options.map, error))) {
        context.err << "oilport: " << error << '\n';
        return kExitBadData;
    }
    if (!options.quiet)
        context.out << FormatAutoplayText(summary);
    return summary.record.takeOffSeconds ? kExitOk : kExitNoTakeOff;
}

}  // namespace app
