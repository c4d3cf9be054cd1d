// The take-off's restart through the real program: killed at any frame around the erase and the reload, the
// store it leaves is the old game whole or a fresh one, never a mix.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/run_command.h"
#include "app/tests/app_test_support.h"
#include "platform/scene/process.h"
#include "platform/store/preferences_store.h"

namespace app {
namespace {

using testing::Invoke;
using testing::TempDir;

constexpr const char* kPending = "restart-pending";
constexpr const char* kHangarKey = "Logistics_Hangar_interactor_money";

/// Enters and leaves the forklift, then pays the hangar and waits past the reload.
void WriteTakeOffScript(const std::filesystem::path& file) {
    testing::WriteBytes(file, R"({"steps": [
 {"at": 0.5, "place": [0, 0, 0]},
 {"at": 1.0, "click": "Canvas/ExitButton"},
 {"at": 1.5, "place": [6, 0, -12]},
 {"at": 3.5, "place": [-6, 0, 0]}
]})");
}

RunOptions TakeOffOptions(const std::filesystem::path& store, const std::filesystem::path& script) {
    RunOptions options;
    options.scene = "logistics";
    options.store = store;
    options.script = script;
    options.seconds = 16.0;
    return options;
}

int RunQuietly(const RunOptions& options, const RunHooks& hooks = {}) {
    std::ostringstream out;
    std::ostringstream err;
    ProgramContext context{out, err, {}};
    return RunGame(options, context, hooks);
}

std::optional<std::string> Stored(const std::filesystem::path& store, const std::string& key) {
    const testing::Invocation got = Invoke({"prefs", "--store", store.string(), "get", key});
    if (got.code != 0)
        return std::nullopt;
    return got.out.substr(0, got.out.find('\n'));
}

TEST(TakeOffKills, EveryKillAroundTheEraseAndTheReloadLeavesTheOldGameWholeOrAFreshOne) {
    TempDir dir;
    const std::filesystem::path script = dir.Path() / "take-off.json";
    WriteTakeOffScript(script);

    // Where the erase and the swap fall, in frames, from one uninterrupted run.
    uint64_t eraseFrame = 0;
    uint64_t swapFrame = 0;
    {
        uint64_t frame = 0;
        RunHooks hooks;
        hooks.frameDone = [&](platform::Process& process) {
            ++frame;
            const bool pending = process.Prefs().HasKey(kPending);
            if (pending && eraseFrame == 0)
                eraseFrame = frame;
            if (!pending && eraseFrame != 0 && swapFrame == 0)
                swapFrame = frame;
        };
        ASSERT_EQ(RunQuietly(TakeOffOptions(dir.Path() / "scan.sqlite3", script), hooks), 0);
        ASSERT_GT(eraseFrame, 0u);
        ASSERT_GT(swapFrame, eraseFrame);
    }

    int old = 0;
    int fresh = 0;
    for (uint64_t kill = eraseFrame - 2; kill <= swapFrame + 2; ++kill) {
        SCOPED_TRACE(kill);
        const std::filesystem::path store = dir.Path() / ("kill" + std::to_string(kill) + ".sqlite3");
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            uint64_t frame = 0;
            RunHooks hooks;
            hooks.frameDone = [&](platform::Process&) {
                if (++frame == kill)
                    std::raise(SIGKILL);
            };
            RunQuietly(TakeOffOptions(store, script), hooks);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Reopened and started for one frame.
        RunOptions relaunch;
        relaunch.scene = "logistics";
        relaunch.store = store;
        relaunch.seconds = 1.0 / 60.0;
        ASSERT_EQ(RunQuietly(relaunch), 0);
        EXPECT_FALSE(Stored(store, kPending));
        // A fresh game has not stored its balance yet: it reads as the starting 400.
        const std::string money = Stored(store, "money").value_or("400");
        if (money == "350") {
            ++old;
            EXPECT_EQ(Stored(store, kHangarKey), "0") << "the hangar paid";
            EXPECT_EQ(Stored(store, "is_forklift_entered"), "1");
        } else {
            ++fresh;
            EXPECT_EQ(money, "400");
            EXPECT_FALSE(Stored(store, "is_forklift_entered"));
            EXPECT_FALSE(Stored(store, kHangarKey));
        }
        std::filesystem::remove(store);
    }
    EXPECT_GT(old, 0) << "kills before the erase keep the old game";
    EXPECT_GT(fresh, 0) << "kills after it start a fresh one";
}

}  // namespace
}  // namespace app
