#include "frontend/desktop/play_session.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "app/environment.h"
#include "app/exit_code.h"
#include "app/file_status.h"
#include "app/play_command.h"
#include "app/run_command.h"
#include "app/script_player.h"
#include "frontend/desktop/desktop_window.h"
#include "frontend/desktop/image_file.h"
#include "platform/scene/process.h"

namespace frontend {

int PlayInWindow(const app::PlayOptions& options, app::ProgramContext& context, const PlayHooks& hooks) {
    // The picture is written where the run's own checks do not look: it must not land on one of its files.
    if (options.screenshot) {
        const std::pair<std::string_view, std::optional<std::filesystem::path>> taken[] = {
            {"--store", options.store},
            {"--script", options.script},
            {"--events", options.events},
            {"--scene", app::ScenePath(options.scene, context.environment)}};
        for (const auto& [option, path] : taken) {
            if (path && app::SameFile(*options.screenshot, *path)) {
                context.err << fmt::format(
                    "oilport: --screenshot {} and {} {} are the same file; an output must "
                    "not overwrite an input\n",
                    options.screenshot->string(), option, path->string());
                return app::kExitUsage;
            }
        }
    }
    // The window first: without a display nothing else is worth checking, and the store stays untouched.
    std::string error;
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(
        {options.width, options.height, "Oilport", context.environment.videoDriver.value_or("")}, error);
    if (!window) {
        context.err << "oilport: " << error << '\n';
        return app::kExitBadData;
    }

    const app::RunOptions run = app::RunOptionsOf(options);
    const uint64_t screenshotFrame =
        options.screenshotAt ? app::ScriptPlayer::FrameOf(*options.screenshotAt, run.fps) : 0;
    bool screenshotTaken = false;
    bool screenshotFailed = false;
    uint64_t frame = 0;
    const auto wallStart = std::chrono::steady_clock::now();

    app::RunHooks runHooks;
    runHooks.frameStarting = [&](platform::Process& process) { return window->Poll(process.GetWorld()); };
    runHooks.frameDone = [&](platform::Process& process) {
        ++frame;
        window->Draw(process.GetWorld());
        if (hooks.frameDrawn)
            hooks.frameDrawn(process, *window);
        if (frame == screenshotFrame) {
            screenshotTaken = true;
            if (!WritePng(*options.screenshot, window->ReadPixels(), error)) {
                context.err << "oilport: --screenshot " << error << '\n';
                screenshotFailed = true;
            }
        }
        window->Present();
        // A watched window keeps to the wall clock, one fixed step per frame; an offscreen one runs as fast
        // as it draws. Either way the steps are the same.
        if (!window->IsOffscreen()) {
            std::this_thread::sleep_until(
                wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(static_cast<double>(frame) / run.fps)));
        }
    };
    const int code = app::RunGame(run, context, runHooks);
    if (code == app::kExitOk && options.screenshot && !screenshotTaken) {
        context.err << fmt::format(
            "oilport: the window closed before {:g} s of play: no --screenshot written\n",
            *options.screenshotAt);
        return app::kExitBadData;
    }
    return code == app::kExitOk && screenshotFailed ? app::kExitBadData : code;
}

}  // namespace frontend
