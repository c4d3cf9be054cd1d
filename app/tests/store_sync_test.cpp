// When a run's writes reach the store, and who may write it: every sync mode plays the same game and leaves
// the same store, and a store one game holds is refused to everyone else, unchanged.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/run_command.h"
#include "app/tests/app_test_support.h"
#include "platform/scene/process.h"
#include "platform/store/sqlite_store.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using testing::Invocation;
using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;

/// The rows of the store at `file` as its file holds them now, read as another connection would.
std::map<std::string, std::string> FileRows(const std::filesystem::path& file) {
    // The map stays empty when the file cannot be opened or the query fails, so a store that does
    // not exist yet looks the same as one without rows. Opening read-only also keeps this check
    // from creating the file itself.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Kind and value are joined into one string, so a change of either shows up when two maps
        // are compared. quote() keeps types apart: the number 42 gives 42, the text 42 gives '42'.
        sqlite3_exec(
            db, "SELECT key, kind || ' ' || quote(value) FROM prefs",
            [](void* out, int, char** values, char**) {
                (*static_cast<std::map<std::string, std::string>*>(out))[values[0]] = values[1];
                // Any other value would make sqlite3_exec stop after this row.
                return 0;
            },
            &rows, nullptr);
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then and it must
    // be released; closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
}

const std::string kTour = std::string(OILPORT_DEFAULT_ASSETS) + "/scripts/sandbox-tour.json";

class StoreSyncRun : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    /// Plays the sandbox tour over the store `name`, syncing as `sync` says.
    Invocation Tour(const std::string& name, const std::string& sync) {
        // The event file is named after the store, so several runs in one directory keep their
        // events apart.
        return Invoke({"run", "--quiet", "--scene", "sandbox", "--store", Path(name), "--script", kTour,
                       "--store-sync", sync, "--events", Path(name + ".events")});
    }

    // The fixture is built anew for each test, so no test sees a store left by another.
    TempDir mDir;
};

// The frame run is the reference for the other two. Events are compared byte for byte, but stores
// by their listed rows, since the layout of a database file can depend on how its writes were
// grouped.
TEST_F(StoreSyncRun, EveryModePlaysTheSameEventsAndLeavesTheSameStore) {
    ASSERT_EQ(Tour("frame.sqlite3", "frame").code, 0);
    const std::string events = ReadBytes(Path("frame.sqlite3.events"));
    const std::string store = Invoke({"prefs", "--store", Path("frame.sqlite3"), "list"}).out;
    ASSERT_THAT(store, HasSubstr("total-construction-count")) << "the tour builds nothing to compare";
    for (const std::string sync : {"second", "end"}) {
        SCOPED_TRACE(sync);
        const std::string name = sync + ".sqlite3";
        ASSERT_EQ(Tour(name, sync).code, 0);
        EXPECT_EQ(ReadBytes(Path(name + ".events")), events);
        EXPECT_EQ(Invoke({"prefs", "--store", Path(name), "list"}).out, store);
    }
}

TEST_F(StoreSyncRun, TheFileChangesOnlyAtTheMomentsTheModeNames) {
    const struct {
        app::StoreSync sync;
        const char* label;
        // Says whether the file may differ at this frame from what the hook saw before. Second
        // mode allows frames 60 and 120 but not 61; end mode allows none while the hook is being
        // called.
        bool (*mayChangeAt)(uint64_t frame);
    } cases[] = {
        {app::StoreSync::Frame, "frame", [](uint64_t) { return true; }},
        {app::StoreSync::Second, "second", [](uint64_t frame) { return frame % 60 == 0; }},
        {app::StoreSync::End, "end", [](uint64_t) { return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RunOptions options;
        options.scene = "sandbox";
        options.store = mDir / fmt::format("{}-moments.sqlite3", c.label);
        options.script = kTour;
        options.seconds = 7.0;
        options.quiet = true;
        options.storeSync = c.sync;
        // Starts empty, as FileRows reports a missing store, so the first rows to appear count as
        // a change and must also fall on an allowed frame.
        std::map<std::string, std::string> last;
        int changes = 0;
        int offBeat = 0;
        // The lambda refers to locals of this loop pass, which is fine because RunGame is called
        // and returns within the same pass.
        const RunHooks hooks{{}, [&](platform::Process& process) {
                                 const uint64_t frame = process.GetWorld().GetClock().FrameCount();
                                 const auto values = FileRows(*options.store);
                                 if (values != last) {
                                     ++changes;
                                     offBeat += frame % 60 != 0;
                                     EXPECT_TRUE(c.mayChangeAt(frame))
                                         << "the file changed at frame " << frame;
                                 }
                                 last = values;
                             }};
        std::ostringstream out;
        std::ostringstream err;
        ProgramContext context{out, err, {}};
        EXPECT_EQ(RunGame(options, context, hooks), 0) << err.str();
        // The tour walks and pays in its first seconds: frame mode writes between whole seconds too, and
        // second mode on more than one of them.
        if (c.sync == app::StoreSync::Frame) {
            EXPECT_GT(offBeat, 0);
        } else if (c.sync == app::StoreSync::Second) {
            // Changes off the beat already fail inside the hook, so two changes mean two different
            // multiples of 60.
            EXPECT_GE(changes, 2);
        }
        // In end mode this is what shows the writes arrived at all, since the hook accepted no
        // change during the run.
        EXPECT_NE(Invoke({"prefs", "--store", options.store->string(), "list"}).out, "");
    }
}

TEST_F(StoreSyncRun, AStoreAGameHoldsIsRefusedToEveryOtherOpenerAndLeftUnchanged) {
    const std::filesystem::path file = Path("held.sqlite3");
    auto game = platform::SqliteStore::Open(file);
    game->SetInt("money", 42);
    // Committed before the bytes are read, so that the baseline is a settled state and the value
    // is there for the others to be refused.
    game->Commit();
    const std::string before = ReadBytes(file);
    // With a write-ahead log a commit can land in the "-wal" file and leave the main file as it
    // was, so both are compared.
    const std::string logBefore = ReadBytes(file.string() + "-wal");

    // Other programs are other processes: connections within this one share the file's locks.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "--quiet", "--scene", "sandbox", "--seconds", "1"},
          {"prefs", "set", "money", "int", "1"},
          {"prefs", "get", "money"},
          {"prefs", "list"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::vector<std::string> withStore = args;
        // Puts the option right after the command name, giving for example: prefs --store FILE set
        // money int 1.
        withStore.insert(withStore.begin() + 1, {"--store", file.string()});
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const Invocation result = Invoke(withStore);
            const bool named =
                result.err.find("'" + file.string() + "' is in use by another program") != std::string::npos;
            // A failed expectation in the child would not reach the parent, so the verdict travels
            // as the exit status. _exit skips destructors and exit handlers, which would otherwise
            // run on the child's copy of the open store, and keeps the child from going on with
            // the tests.
            _exit(result.code == 3 && named ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit, so a child killed by a signal
        // counts as a failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not refused by name with exit 3";
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_EQ(ReadBytes(file.string() + "-wal"), logBefore);
        // SQLite's shared-memory index for a write-ahead log; neither the holder nor a refused
        // opener may leave one here.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));
    }
    EXPECT_EQ(game->GetInt("money"), 42);
    // Lets go of the store. The same kind of set and get that was refused above must now work,
    // which ties the refusal to the holder and not to the file.
    game.reset();
    EXPECT_EQ(Invoke({"prefs", "--store", file.string(), "set", "money", "int", "7"}).code, 0);
    EXPECT_EQ(Invoke({"prefs", "--store", file.string(), "get", "money"}).out, "7\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-lock"));
}

// The rest of the command line is valid, so the mode alone causes the refusal. Its exit code is 2,
// unlike the 3 for a store in use, and no store file may appear.
TEST_F(StoreSyncRun, AnUnknownModeIsAUsageError) {
    const Invocation result = Tour("bad.sqlite3", "hourly");
    EXPECT_EQ(result.code, 2);
    EXPECT_THAT(result.err, HasSubstr("--store-sync expects frame, second or end, got 'hourly'"));
    EXPECT_FALSE(std::filesystem::exists(Path("bad.sqlite3")));
}

}  // namespace
}  // namespace app
