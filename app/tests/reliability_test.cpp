// Hostile command lines and stores, through the program as a user runs it: nothing given to it is ever
// destroyed, and no failure is reported as success.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/run_command.h"
#include "app/tests/app_test_support.h"
#include "platform/scene/process.h"
#include "platform/store/fault_injecting_vfs.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using testing::Invocation;
using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Works on the file through SQLite itself, so a test can store rows that the prefs command would
// refuse or never write. sqlite3_open creates a missing file, which MakeRollbackModeStore relies
// on. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExecSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// Every file of `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    // Keyed by file name, so comparing two snapshots shows a file that was added or removed as
    // well as one whose bytes changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

/// A preferences file in rollback-journal mode (as another program may leave one) of many rows.
void MakeRollbackModeStore(const std::filesystem::path& file) {
    // The query counts from 1 to 300 and stores keys k1 to k300 with 100 characters each. That is
    // some 30,000 characters, enough to fill several pages, so DamageSecondPage has a second page
    // to overwrite.
    ExecSql(file,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO prefs SELECT 'k' || i, 'text', printf('%.100c', 'x') FROM n");
}

/// Leaves `file` mid-transaction: a writer whose cache is too small spills its changes into the file, with
/// the old pages in a journal beside it, and dies before committing.
void LeaveHotJournal(const std::filesystem::path& file) {
    MakeRollbackModeStore(file);
    // The writer has to be a process of its own, since the transaction must end by its death and
    // not by a rollback. The child opens its own connection after the fork, because a SQLite
    // connection must not be carried across one.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        sqlite3* db = nullptr;
        // The update grows 300 values to 900 characters, about 270,000 in all, against a cache of
        // one page. SQLite must then write changed pages to the file before any commit, and there
        // is no COMMIT in the statement.
        const bool ok =
            sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE prefs SET value = printf('%.900c', 'y')",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        // Leaves without closing the connection, as closing would roll the transaction back and
        // remove the journal. _exit also skips the exit handlers copied from the test program. The
        // code tells the parent whether the SQL ran.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting until the child is gone also means its file locks are released before the tests open
    // the store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(file.string() + "-journal"));
}

/// Overwrites the second page of `file` with bytes no page holds.
void DamageSecondPage(const std::filesystem::path& file) {
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 8192u);
    // With pages of 4096 bytes, the second one starts at offset 4096. The first page keeps its
    // header, so the file still looks like a database, and the length stays the same.
    bytes.replace(4096, 4096, 4096, '\xff');
    WriteBytes(file, bytes);
}

/// A store holding money 1000, as a player's would after some play.
void MakeStoreAt(const std::filesystem::path& file) {
    // Goes through the program itself, so the file has the layout and journal mode that the game
    // gives its stores.
    ASSERT_EQ(Invoke({"prefs", "--store", file.string(), "set", "money", "int", "1000"}).code, 0);
}

// Keeps the files of a test in one temporary folder. Path serves file operations, and P gives the
// same path as text for command lines.
class Reliability : public ::testing::Test {
protected:
    std::filesystem::path Path(const std::string& name) const { return mDir / name; }
    std::string P(const std::string& name) const { return Path(name).string(); }
    void MakeStore(const std::string& name) { MakeStoreAt(Path(name)); }

    TempDir mDir;
};

TEST_F(Reliability, AnOutputNamingAnInputIsRefusedBeforeAnythingIsTouched) {
    MakeStore("s.sqlite3");
    // A copy is used so that a run which wrongly wrote over its scene would not destroy the real
    // asset.
    WriteBytes(Path("scene.json"),
               ReadBytes(std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scenes/sandbox.json"));
    std::filesystem::create_symlink(Path("s.sqlite3"), Path("link.sqlite3"));
    // The log needs earlier contents, or a run that emptied it before refusing would go unnoticed.
    WriteBytes(Path("old.log"), "earlier log\n");
    // Each case makes two options lead to one file, and named is an option the message must
    // mention. The symlink and the ./ spelling show that comparing path text is not enough. The
    // -wal name is refused although no such file exists yet, because SQLite keeps the write-ahead
    // log of the store under it.
    const struct {
        std::vector<std::string> outputs;
        const char* named;
    } cases[] = {
        {{"--events", P("s.sqlite3")}, "--events"},
        {{"--log", P("s.sqlite3")}, "--log"},
        {{"--report", P("s.sqlite3")}, "--report"},
        {{"--report", P("link.sqlite3")}, "--report"},
        {{"--log", P("./scene.json")}, "--scene"},
        {{"--report", P("s.sqlite3-wal")}, "--store"},
        {{"--events", P("old.log"), "--log", P("old.log")}, "--events"},
    };
    const std::string store = ReadBytes(Path("s.sqlite3"));
    const std::string scene = ReadBytes(Path("scene.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(c.outputs, " ")));
        std::vector<std::string> args = {"run",       "--store", P("s.sqlite3"), "--scene", P("scene.json"),
                                         "--seconds", "1",       "--quiet"};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        const Invocation result = Invoke(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, HasSubstr("are the same file"));
        EXPECT_THAT(result.err, HasSubstr(c.named));
        EXPECT_EQ(ReadBytes(Path("s.sqlite3")), store);
        EXPECT_EQ(ReadBytes(Path("scene.json")), scene);
        EXPECT_EQ(ReadBytes(Path("old.log")), "earlier log\n");
        EXPECT_FALSE(std::filesystem::exists(Path("s.sqlite3-wal")));
    }
    // Reading through the link shows that it still leads to the store and that the value survived.
    EXPECT_EQ(Invoke({"prefs", "--store", P("link.sqlite3"), "get", "money"}).out, "1000\n");
}

TEST_F(Reliability, ARefusedStoreLeavesEveryOutputAsItWas) {
    WriteBytes(Path("bad.sqlite3"), std::string(4096, 'x'));
    for (const char* name : {"e", "l", "r"})
        WriteBytes(Path(name), std::string("kept ") + name);
    const Invocation result = Invoke({"run", "--store", P("bad.sqlite3"), "--seconds", "1", "--events",
                                      P("e"), "--log", P("l"), "--report", P("r")});
    EXPECT_EQ(result.code, 3);
    for (const char* name : {"e", "l", "r"})
        EXPECT_EQ(ReadBytes(Path(name)), std::string("kept ") + name);
    // The four are bad.sqlite3, e, l and r. A fifth entry would be something the refused run
    // created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.Path()), {}), 4)
        << "a temporary file was left";
}

TEST_F(Reliability, AStoreThatCannotBeReachedIsNeverTakenForNoStore) {
    WriteBytes(Path("notes.txt"), "a file, not a folder");
    // The link points to itself, so looking up a path through it fails with an error other than
    // "not found", as does a path that goes through a plain file. Taking either for a missing
    // store would give an empty list and code 0.
    std::filesystem::create_directory_symlink(Path("loop"), Path("loop"));
    for (const std::string& store : {P("notes.txt") + "/s.sqlite3", P("loop") + "/s.sqlite3"}) {
        SCOPED_TRACE(store);
        for (const std::vector<std::string>& action : {std::vector<std::string>{"list"},
                                                       {"list", "--json"},
                                                       {"get", "money"},
                                                       {"delete", "money"},
                                                       {"clear"}}) {
            std::vector<std::string> args = {"prefs", "--store", store};
            args.insert(args.end(), action.begin(), action.end());
            const Invocation result = Invoke(args);
            EXPECT_EQ(result.code, 3) << action[0];
            EXPECT_THAT(result.err, HasSubstr("cannot be reached")) << action[0];
            EXPECT_EQ(result.out, "");
        }
        EXPECT_EQ(Invoke({"run", "--store", store, "--seconds", "1"}).code, 3);
    }
}

TEST_F(Reliability, OnAFullDiskTheSummaryShowsWhatWasSavedAndTheLogIsNotFlooded) {
    platform::FaultInjectingVfs vfs;
    // RunGame is called directly because the test has to pass it hooks, which choose the file
    // system of the store and act after each frame.
    RunOptions options;
    options.scene = "sandbox";
    options.store = Path("s.sqlite3");
    options.seconds = 600;
    options.log = Path("run.log");
    options.report = Path("report.json");
    RunHooks hooks;
    hooks.storeVfs = vfs.Name();
    uint64_t frame = 0;
    hooks.frameDone = [&](platform::Process& process) {
        // Money changes in every frame, so there is something new to save each time: frame 1 sets
        // 1001 and frame 30 sets 1030.
        process.Prefs().SetInt("money", static_cast<int32_t>(1000 + ++frame));
        // The hook runs before the commit of its frame. The disk is therefore full when 1030 is to
        // be saved, and 1029 from frame 29 remains the last stored value.
        if (frame == 30)
            vfs.FailAfter(0, -1, platform::FaultInjectingVfs::Fault::DiskFull);
    };
    std::ostringstream out;
    std::ostringstream err;
    ProgramContext context{out, err, {}};
    EXPECT_EQ(RunGame(options, context, hooks), 3);
    vfs.Heal();

    // A separate command reads the file, so this is what was really stored and not what the run
    // held in memory.
    const std::string saved = Invoke({"prefs", "--store", P("s.sqlite3"), "get", "money"}).out;
    EXPECT_EQ(saved, "1029\n") << "the commit of frame 30 is the first to fail";
    EXPECT_THAT(out.str(), HasSubstr("money 1029,"));
    EXPECT_THAT(out.str(), HasSubstr("later progress"));
    const auto report = nlohmann::json::parse(ReadBytes(Path("report.json")));
    EXPECT_EQ(report["money"], 1029);
    // The default of 0 makes a missing field fail this check instead of throwing.
    EXPECT_GT(report.value("unsavedChanges", 0), 0);
    EXPECT_THAT(err.str(), HasSubstr("the last progress could not be saved"));

    // Ten minutes of play, a failed commit every frame: a line at once, then about one a minute.
    const std::string log = ReadBytes(Path("run.log"));
    size_t storeLines = 0;
    // Searching on from at + 1 steps past the tag just found; starting at the same place again
    // would never end.
    for (size_t at = log.find("[STORE]"); at != std::string::npos; at = log.find("[STORE]", at + 1))
        ++storeLines;
    // The 600 seconds give one line at once and about ten more, so 11 are expected, with one to
    // spare on either side.
    EXPECT_GE(storeLines, 10u);
    EXPECT_LE(storeLines, 12u);
    EXPECT_THAT(log, HasSubstr("more failures since the last report"));
}

TEST_F(Reliability, ScriptStepsBeyondAnyRunAreRefusedWithTheirIndex) {
    WriteBytes(Path("far.json"), R"({"steps": [{"at": 0.5, "quit": true}, {"at": 1e300, "quit": true}]})");
    // The step that is too late comes first here and is also out of order with the next one. The
    // message must still be the one about the limit.
    WriteBytes(Path("late.json"), R"({"steps": [{"at": 1e18, "key": "Space"}, {"at": 0.5, "quit": true}]})");
    for (const char* script : {"far.json", "late.json"}) {
        const Invocation result =
            Invoke({"run", "--store", P("s.sqlite3"), "--script", P(script), "--seconds", "2"});
        EXPECT_EQ(result.code, 3) << script;
        EXPECT_THAT(result.err, HasSubstr("/at: expected at most 1e+09 seconds of play")) << script;
        // The script is refused before the store is opened for writing, so no file appears.
        EXPECT_FALSE(std::filesystem::exists(Path("s.sqlite3")));
    }
    // Steps are counted from 0, so the second step of far.json is reported as index 1.
    EXPECT_THAT(Invoke({"run", "--store", P("s.sqlite3"), "--script", P("far.json"), "--seconds", "2"}).err,
                HasSubstr("/steps/1/at"));
}

TEST_F(Reliability, ARowOfTheWrongKindRefusesTheStoreAndIsKept) {
    MakeStore("s.sqlite3");
    // The text '1000' could be read as a number, but the kind decides: the run must refuse it and
    // not convert or replace it.
    ExecSql(Path("s.sqlite3"), "UPDATE prefs SET kind = 'text', value = '1000' WHERE key = 'money'");
    const Invocation result = Invoke({"run", "--store", P("s.sqlite3"), "--seconds", "1"});
    EXPECT_EQ(result.code, 3);
    EXPECT_THAT(result.err, HasSubstr("holds key \"money\" as text"));
    // The prefs command takes a key of either kind, so it can still list the row and show that the
    // run left it alone.
    EXPECT_EQ(Invoke({"prefs", "--store", P("s.sqlite3"), "list"}).out, "money\ttext\t1000\n");
}

TEST_F(Reliability, AStubOfAFileIsNoNewStoreAndReadingWritesNothing) {
    // SQLite treats a file of no bytes as a new, empty database. One byte is already somebody's
    // data and must not be handled that way.
    WriteBytes(Path("one.sqlite3"), "x");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prefs", "--store", P("one.sqlite3"), "list"},
          {"prefs", "--store", P("one.sqlite3"), "set", "money", "int", "5"},
          {"run", "--store", P("one.sqlite3"), "--seconds", "1"}}) {
        const Invocation result = Invoke(args);
        // The fourth argument is the action in the prefs cases and --seconds in the run case,
        // which is enough to tell them apart.
        EXPECT_EQ(result.code, 3) << args[3];
        EXPECT_THAT(result.err, HasSubstr("is not a database (only 1 byte)"));
        EXPECT_EQ(ReadBytes(Path("one.sqlite3")), "x");
    }
    WriteBytes(Path("empty.sqlite3"), "");
    EXPECT_EQ(Invoke({"prefs", "--store", P("empty.sqlite3"), "list"}).code, 0);
    EXPECT_EQ(Invoke({"prefs", "--store", P("empty.sqlite3"), "get", "money"}).code, 1);
    EXPECT_EQ(ReadBytes(Path("empty.sqlite3")), "");
    // Only the two files written by the test may be there, so no journal or log was left beside
    // them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.Path()), {}), 2);
}

TEST_F(Reliability, ARefusedStoreKeepsEveryByteAndGainsNoFileBesideIt) {
    // Each make function prepares one store in an empty folder, and problem is the text that every
    // command must then report. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const struct {
        const char* label;
        void (*make)(const std::filesystem::path&);
        const char* problem;
    } cases[] = {
        {"a damaged store in write-ahead-log mode",
         [](const std::filesystem::path& file) {
             MakeStoreAt(file);
             // Bytes 18 and 19 of a SQLite header hold the write and read versions, and 2 stands
             // for write-ahead logging. The case would not test that mode if the program stopped
             // using it.
             ASSERT_EQ(ReadBytes(file).substr(18, 2), "\x02\x02") << "the game's own files log ahead";
             // Forty values of 200 characters make 8,000 characters, which pushes the file past
             // its second page.
             for (int i = 0; i < 40; ++i)
                 Invoke({"prefs", "--store", file.string(), "set", fmt::format("site/{}", i), "text",
                         std::string(200, 's')});
             DamageSecondPage(file);
         },
         "is damaged"},
        {"a store with an unfinished rollback journal",
         [](const std::filesystem::path& file) { LeaveHotJournal(file); }, "has an unfinished transaction"},
        {"a damaged store beside a journal of garbage",
         [](const std::filesystem::path& file) {
             MakeRollbackModeStore(file);
             DamageSecondPage(file);
             // This store has both faults. The message names the unfinished transaction, so the
             // journal is noticed before the damaged page.
             WriteBytes(file.string() + "-journal", std::string(600, 'j'));
         },
         "has an unfinished transaction"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder for each case keeps the files of one store out of the snapshot of another.
        const std::filesystem::path folder = Path(fmt::format("case{}", index++));
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "s.sqlite3";
        c.make(file);
        // Taken after make, so the journal is part of what must stay. An ordinary SQLite
        // connection would roll a hot journal back on the first read, changing the store and
        // deleting the journal.
        const auto before = Snapshot(folder);
        for (const std::vector<std::string>& action : {std::vector<std::string>{"prefs", "list"},
                                                       {"prefs", "get", "money"},
                                                       {"prefs", "set", "money", "int", "1"},
                                                       {"prefs", "clear"},
                                                       {"run", "--seconds", "0.1"}}) {
            std::vector<std::string> args = action;
            // The option goes behind the first word, so {"prefs", "list"} becomes prefs --store
            // FILE list, and the same line works for run.
            args.insert(args.begin() + 1, {"--store", file.string()});
            const Invocation result = Invoke(args);
            EXPECT_EQ(result.code, 3) << action[1];
            EXPECT_THAT(result.err, HasSubstr(c.problem)) << action[1];
            EXPECT_EQ(Snapshot(folder), before) << action[1] << " changed the folder";
        }
    }
}

TEST_F(Reliability, TextIsUtf8InAndEveryListingStaysParseable) {
    // The byte ff never occurs in UTF-8, and c3 begins a character of two bytes that is cut short
    // here. Both are refused as wrong usage, before a store is created.
    EXPECT_EQ(Invoke({"prefs", "--store", P("s.sqlite3"), "set", "bad\xff", "int", "1"}).code, 2);
    EXPECT_EQ(Invoke({"prefs", "--store", P("s.sqlite3"), "set", "name", "text", "caf\xc3"}).code, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("s.sqlite3")));

    MakeStore("s.sqlite3");
    // The key is the letter k, a newline and the byte ff. It is built from a blob because set
    // refuses such text.
    ExecSql(Path("s.sqlite3"),
            "INSERT INTO prefs VALUES(CAST(x'6b0aff' AS TEXT), 'text', 'line\nnext\tcol\xc3\xa9')");
    const Invocation json = Invoke({"prefs", "--store", P("s.sqlite3"), "list", "--json"});
    EXPECT_EQ(json.code, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    // JSON must be valid UTF-8, so the bad byte becomes the replacement character U+FFFD, while
    // the newline and the tab read back as they were.
    EXPECT_EQ(parsed["k\n\xef\xbf\xbd"], "line\nnext\tcol\xc3\xa9");
    const Invocation plain = Invoke({"prefs", "--store", P("s.sqlite3"), "list"});
    // The plain listing passes the bad byte through and escapes only what would break its rows and
    // columns. The key k sorts before money.
    EXPECT_EQ(plain.out, "k\\n\xff\ttext\tline\\nnext\\tcol\xc3\xa9\nmoney\tint\t1000\n");
}

TEST_F(Reliability, CheckAcceptsExactlyTheScenesRunPlays) {
    // Starts from one object and wraps it 100 times, which gives a scene 101 objects deep. A depth
    // limit that only one of the two commands had would show up here.
    std::string deep = R"({"name": "n"})";
    for (int generation = 0; generation < 100; ++generation)
        deep = R"({"name": "n", "children": [)" + deep + "]}";
    WriteBytes(Path("deep.json"), R"({"version": 1, "objects": [)" + deep + "]}");
    std::vector<std::filesystem::path> scenes = {Path("deep.json")};
    // Reading the folder covers each scene that is shipped, including one added later, without a
    // change to this test.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scenes"))
        scenes.push_back(entry.path());
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.string());
        EXPECT_EQ(Invoke({"check", scene.string()}).code, 0);
        EXPECT_EQ(
            Invoke({"run", "--scene", scene.string(), "--store", P("s.sqlite3"), "--seconds", "0.1"}).code,
            0);
    }
}

}  // namespace
}  // namespace app
