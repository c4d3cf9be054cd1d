/*
 * Tests SqliteStore on real files in temporary folders, mostly by writing through one store,
 * closing it and reading back through another; the first must be closed before the second opens,
 * as an open store refuses other openers. For crash safety, forked children play frames that end
 * in Commit() and die, and the parent then reopens the file and looks for whole, committed frames.
 * The checkpoint tests open the store through a FaultInjectingVfs, whose write callback notes the
 * writing thread or kills the process. A table of bad files drives a parameterized test of the
 * refusals.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/store/checkpointer.h"
#include "platform/store/fault_injecting_vfs.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_error.h"
#include "store_test_support.h"

namespace platform {
namespace {

using testing::ExecSql;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(SqliteStore, CreatesTheFileAndItsMissingFolders) {
    TempDir dir;
    const std::filesystem::path file = dir / "saves/slot 1/prefs.db";
    // The temporary store is destroyed at the end of the statement, which commits the queued value
    // and frees the file for the next Open.
    SqliteStore::Open(file)->SetInt("balance", 10);

    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("balance"), 10);
}

// The page size a file's header holds (bytes 16 and 17, big-endian).
int PageSizeOf(const std::filesystem::path& file) {
    const std::string header = ReadBytes(file).substr(0, 18);
    // The casts keep bytes of 0x80 and up from turning negative before the shift. Bytes 0x04 0x00
    // give 4 << 8 | 0 = 1024, and 0x10 0x00 give 4096.
    return static_cast<unsigned char>(header[16]) << 8 | static_cast<unsigned char>(header[17]);
}

TEST(SqliteStore, ANewFileHasSmallPagesAndAFileOfLargerOnesKeepsThem) {
    TempDir dir;
    // 3000 characters do not fit in one page of 1024 bytes, so reading them back also covers a
    // value spread over several pages.
    SqliteStore::Open(dir / "new.db")->SetString("record", std::string(3000, 'r'));
    EXPECT_EQ(PageSizeOf(dir / "new.db"), 1024);
    EXPECT_EQ(SqliteStore::Open(dir / "new.db")->GetString("record"), std::string(3000, 'r'));

    // As earlier builds made them: SQLite's default pages.
    const std::filesystem::path earlier = dir / "earlier.db";
    ExecSql(earlier,
            "PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
            "value) WITHOUT ROWID; INSERT INTO prefs VALUES('balance', 'int', 7)");
    {
        // The block closes the store, so the new balance is committed before the header and the
        // value are read again.
        auto store = SqliteStore::Open(earlier);
        EXPECT_EQ(store->GetInt("balance"), 7);
        store->SetInt("balance", 8);
    }
    EXPECT_EQ(PageSizeOf(earlier), 4096);
    EXPECT_EQ(SqliteStore::Open(earlier)->GetInt("balance"), 8);
}

TEST(SqliteStore, CommitsWhatIsQueuedWhenClosed) {
    TempDir dir;
    {
        auto store = SqliteStore::Open(dir / "prefs.db");
        store->SetInt("balance", 10);
        store->Commit();
        // These two writes have no Commit() after them; only the closing of the store at the end
        // of the block can save them.
        store->SetInt("balance", 11);
        store->SetString("site/2", "{}");
    }
    const std::vector<PrefEntry> expected = {{"balance", int32_t{11}}, {"site/2", std::string("{}")}};
    EXPECT_EQ(SqliteStore::Open(dir / "prefs.db")->List(), expected);
}

// Plays three frames in a child process that dies in the middle of the third, before its commit.
[[noreturn]] void PlayAndDieMidFrame(const std::filesystem::path& file) {
    try {
        auto store = SqliteStore::Open(file);
        store->SetInt("balance", 10);
        store->SetString("site/1", "{\"left\":40}");
        store->Commit();
        store->SetInt("balance", 25);
        store->DeleteKey("site/1");
        store->SetFloat("speed", 1.5f);
        store->Commit();
        store->SetInt("balance", 999);
        store->DeleteAll();
        store->SetString("lost", "never committed");
        // _exit runs no destructors, so the store is never closed and cannot commit the queued
        // third frame the way a normal close would. Code 0 tells the parent that all the steps
        // before it ran.
        _exit(0);
    } catch (...) {
        // An exception must not leave the child's code, or a second copy of the test runner would
        // go on from there.
        _exit(1);
    }
}

TEST(SqliteStore, KilledProcessKeepsExactlyTheCommittedFrames) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PlayAndDieMidFrame(file);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed to play its frames";

    // Frame 1 sets balance 10 and site/1; frame 2 sets balance 25, deletes site/1 and adds speed.
    // A trace of the third frame would show as balance 999, the key "lost" or an emptied table.
    const std::vector<PrefEntry> expected = {{"balance", int32_t{25}}, {"speed", 1.5f}};
    EXPECT_EQ(SqliteStore::Open(file)->List(), expected);
}

// Plays frames for ever, each one a dependent step (balance paid, price lowered, record rewritten), and
// reports every frame number on `reportFd` once its commit has returned.
[[noreturn]] void PlayFramesForEver(const std::filesystem::path& file, int reportFd) {
    try {
        auto store = SqliteStore::Open(file);
        // Goes on from the frame the file holds, so successive children continue one sequence; a
        // new file gives 0 and starts at frame 1.
        for (int32_t frame = store->GetInt("frame", 0) + 1;; ++frame) {
            // Each value follows from the frame number, so a mix of two frames can be detected.
            // Frame 3 has balance 999979 and price 21.
            store->SetInt("balance", 1'000'000 - 7 * frame);
            store->SetInt("price", 7 * frame);
            store->SetString("record", fmt::format("{{\"frame\":{}}}", frame));
            store->SetInt("frame", frame);
            store->Commit();
            // Sent only after Commit() has returned, so a number in the pipe stands for a finished
            // frame. A write this small to a pipe is never split, so the reader gets whole
            // numbers.
            if (write(reportFd, &frame, sizeof frame) != sizeof frame)
                _exit(1);
        }
    } catch (...) {
        _exit(1);
    }
}

TEST(SqliteStore, KilledAtRandomMomentsKeepsEveryCompletedFrameAndNoHalfFrame) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    int32_t acknowledged = 0;
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeFds[0]);
            PlayFramesForEver(file, pipeFds[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early ends the read
        // below with 0 bytes instead of leaving it waiting for ever.
        close(pipeFds[1]);
        // A different moment each round: after a varying number of acknowledged frames.
        const int framesBeforeKill = 1 + (round * 37) % 60;
        // The count runs from 1 to 60: rounds 0, 1, 2 and 3 wait for 1, 38, 15 and 52 frames. As
        // 37 and 60 share no factor, none of the 25 rounds repeats another's count.
        for (int seen = 0; seen < framesBeforeKill; ++seen) {
            int32_t frame = 0;
            ASSERT_EQ(read(pipeFds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
            acknowledged = frame;
        }
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is opened here, because it holds the file's lock
        // for as long as it lives.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        auto store = SqliteStore::Open(file);
        const int32_t frame = store->GetInt("frame");
        // Frames after the last acknowledgement may have completed before the kill; none may be lost.
        ASSERT_GE(frame, acknowledged) << "round " << round;
        EXPECT_EQ(store->GetInt("balance"), 1'000'000 - 7 * frame) << "round " << round;
        EXPECT_EQ(store->GetInt("price"), 7 * frame) << "round " << round;
        EXPECT_EQ(store->GetString("record"), fmt::format("{{\"frame\":{}}}", frame)) << "round " << round;
        // The next child continues from this frame, which may be later than the last one reported,
        // so the next round must not fall below it.
        acknowledged = frame;
    }
}

// The exit code of `body` run in a child process.
int InAnotherProcess(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // _exit ends the child without unwinding, so its copies of the parent's objects, such as
        // an open store, are not destroyed a second time.
        _exit(body());
    }
    int status = 0;
    // A failed fork or a child ended by a signal gives -1, which no exit code can equal, as those
    // run from 0 to 255.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(SqliteStore, RefusesASecondOpenerWhileTheGameHoldsTheFile) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    auto game = SqliteStore::Open(file);
    game->SetInt("balance", 10);
    game->Commit();

    // Other programs are other processes: flock() refuses this one's own second lock too, but the test
    // shows what another copy of the game meets.
    EXPECT_EQ(InAnotherProcess([&] {
                  try {
                      SqliteStore::Open(file);
                      return 1;  // a second copy of the game opened the file
                  } catch (const StoreError& error) {
                      const std::string_view message = error.what();
                      return message.find("'" + file.string() + "' is in use by another program") !=
                                     std::string_view::npos
                                 ? 0
                                 : 2;
                  }
              }),
              0);

    // The refused opener must not have disturbed the holder, which still has to be able to commit.
    game->SetInt("balance", 11);
    game->Commit();
    game.reset();
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-lock")) << "the lock outlived the game";
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("balance"), 11);
}

// Frames whose record fills a page or two, so the log soon passes the checkpoint size.
void PlayLongFrame(SqliteStore& store, int32_t frame) {
    // Balance and record are both computed from the frame number, and ExpectWholeFrame computes
    // them again from the stored one; change the formulas in both places.
    store.SetInt("balance", 1'000'000 - 7 * frame);
    store.SetString("record", fmt::format("{{\"frame\":{},\"pad\":\"{}\"}}", frame, std::string(5000, 'p')));
    store.SetInt("frame", frame);
    store.Commit();
}

void ExpectWholeFrame(SqliteStore& store, int32_t atLeast) {
    // Takes the stored frame as the truth and derives the rest from it, so any later frame passes
    // but a mixture fails. Frame 12 needs balance 999916.
    const int32_t frame = store.GetInt("frame");
    EXPECT_GE(frame, atLeast);
    EXPECT_EQ(store.GetInt("balance"), 1'000'000 - 7 * frame);
    EXPECT_EQ(store.GetString("record"),
              fmt::format("{{\"frame\":{},\"pad\":\"{}\"}}", frame, std::string(5000, 'p')));
}

TEST(SqliteStore, CheckpointsOnAThreadOfItsOwnOnceTheLogIsLong) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    // Creates the file through the default VFS, so that the writes of its creation do not reach
    // the watching callback below.
    SqliteStore::Open(file)->SetInt("frame", 0);
    FaultInjectingVfs vfs("oilport-watched");
    std::mutex mutex;
    std::vector<std::thread::id> writers;
    vfs.OnDatabaseWrite([&] {
        // The callback runs on whichever thread writes the file, so the list is shared between
        // threads and needs the mutex.
        std::lock_guard lock(mutex);
        writers.push_back(std::this_thread::get_id());
    });
    // If each commit logs at least one page, this many frames bring the log to the checkpoint
    // size.
    const int32_t frames = Checkpointer::kCheckpointPages;
    {
        auto store = SqliteStore::Open(file, vfs.Name());
        for (int32_t frame = 1; frame <= frames; ++frame) {
            PlayLongFrame(*store, frame);
        }
        // The checkpointer runs when it runs; a deadline far beyond its work keeps the test from hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            std::lock_guard lock(mutex);
            if (!writers.empty() || std::chrono::steady_clock::now() > deadline) {
                break;
            }
            std::this_thread::yield();
        }
        // Declared after the store, so it is released before the store closes; a write made by
        // that closing can then take the mutex in the callback without a deadlock.
        std::lock_guard lock(mutex);
        ASSERT_FALSE(writers.empty()) << "no checkpoint ran while the game played";
        // Only the writes made up to here are judged, while the store is still open and this
        // thread has done nothing but play and wait.
        for (const std::thread::id writer : writers) {
            EXPECT_NE(writer, std::this_thread::get_id()) << "the game's thread wrote the file itself";
        }
    }
    auto reopened = SqliteStore::Open(file);
    ExpectWholeFrame(*reopened, frames);
}

// Plays long frames until a checkpoint's `killAtWrite`th write to the file kills the process, reporting
// each frame on `reportFd` once committed.
[[noreturn]] void PlayUntilKilledInACheckpoint(const std::filesystem::path& file, int reportFd,
                                               int killAtWrite) {
    try {
        FaultInjectingVfs vfs("oilport-killed");
        // Atomic because the writes may come from a checkpoint's thread rather than from the one
        // that plays. It is set up before the store opens, so counting starts with the first
        // write.
        std::atomic<int> writes = 0;
        vfs.OnDatabaseWrite([&] {
            if (++writes == killAtWrite) {
                // SIGKILL cannot be caught and ends all threads at once, so neither the checkpoint
                // nor the store gets to finish anything.
                raise(SIGKILL);
            }
        });
        auto store = SqliteStore::Open(file, vfs.Name());
        for (int32_t frame = store->GetInt("frame", 0) + 1; frame < 1'000'000; ++frame) {
            PlayLongFrame(*store, frame);
            if (write(reportFd, &frame, sizeof frame) != sizeof frame)
                _exit(1);
        }
        // Reached only if the kill never came; the frame limit and this code turn that into a
        // failed check in the parent instead of an endless run.
        _exit(2);
    } catch (...) {
        _exit(1);
    }
}

TEST(SqliteStore, KilledDuringACheckpointKeepsEveryCompletedFrameAndNoHalfFrame) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    // Made beforehand: a new file's first writes are no checkpoint's.
    PlayLongFrame(*SqliteStore::Open(file), 0);
    int32_t acknowledged = 0;
    // The first page a checkpoint copies, one in the middle, and one late in a long copy.
    for (const int killAtWrite : {1, 7, 300}) {
        SCOPED_TRACE(::testing::Message() << "killed at write #" << killAtWrite);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeFds[0]);
            PlayUntilKilledInACheckpoint(file, pipeFds[1], killAtWrite);
        }
        // The loop below ends only when no write end is left open, so the parent has to close its
        // own; the child's goes when it dies.
        close(pipeFds[1]);
        int32_t frame = 0;
        // Reads to the end of the pipe, so the last number kept is the last frame the child
        // reported.
        while (read(pipeFds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
            acknowledged = frame;
        }
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";

        // Lives until the end of the round, so the file is closed again before the next child
        // opens it.
        auto store = SqliteStore::Open(file);
        ExpectWholeFrame(*store, acknowledged);
        acknowledged = store->GetInt("frame");
    }
}

// A sound file of many pages, so that cutting it loses real content.
void MakeSoundFile(const std::filesystem::path& file) {
    auto store = SqliteStore::Open(file);
    for (int i = 0; i < 300; ++i) {
        // 300 values of 100 characters make 30,000 bytes, about thirty pages of 1024 bytes before
        // keys are counted. The letter cycles with the key, so site/27 holds 'b'. Closing the
        // store commits them all.
        store->SetString(fmt::format("site/{}", i), std::string(100, static_cast<char>('a' + i % 26)));
    }
}

void Truncate(const std::filesystem::path& file, std::uintmax_t size) {
    std::filesystem::resize_file(file, size);
}

// One way to spoil a file, and the refusal it must meet.
struct BadFile {
    // Also becomes the test's name once all but letters and digits are dropped, so two entries
    // must still differ after that.
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // A part of the expected message, not the whole of it.
    const char* problem;
};

const BadFile kBadFiles[] = {
    {"garbage bytes",
     [](const auto& file) { WriteBytes(file, std::string(3000, 'x') + "not a database at all"); },
     "is not a database"},
    {"a file cut to its first page",
     [](const auto& file) {
         MakeSoundFile(file);
         Truncate(file, 4096);
     },
     "is damaged"},
    {"a file cut in the middle",
     [](const auto& file) {
         MakeSoundFile(file);
         // The file's size is a multiple of 1024, so half of it plus 1000 is never a multiple of
         // 512 and the cut falls inside a page.
         Truncate(file, std::filesystem::file_size(file) / 2 + 1000);
     },
     "is damaged"},
    {"a file with an overwritten page",
     [](const auto& file) {
         MakeSoundFile(file);
         std::string bytes = ReadBytes(file);
         // Replaces 64 bytes by as many others at offset 12288, so the length stays right and only
         // the content can give the damage away.
         bytes.replace(3 * 4096, 64, 64, '\xff');
         WriteBytes(file, bytes);
     },
     "is damaged"},
    {"a file whose list of free pages points past its end",
     [](const auto& file) {
         MakeSoundFile(file);
         {
             // Deleting 200 of the 300 keys empties pages and so gives the file a free list; the
             // block closes the store before the bytes are read.
             auto store = SqliteStore::Open(file);
             for (int i = 0; i < 200; ++i) {
                 store->DeleteKey(fmt::format("site/{}", i));
             }
         }
         std::string bytes = ReadBytes(file);
         // The bytes spell page 32512 in big-endian order, far past the end of this file. The
         // explicit length is needed because the text begins with a zero byte.
         bytes.replace(32, 4, std::string("\x00\x00\x7f\x00", 4));  // the first free-list page
         WriteBytes(file, bytes);
     },
     // What follows is the library's own finding, worded as its version words it.
     "is damaged ("},
    {"another program's database",
     [](const auto& file) { ExecSql(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "has no prefs table (it holds: scores)"},
    {"a prefs table of another shape",
     [](const auto& file) { ExecSql(file, "CREATE TABLE prefs(name TEXT PRIMARY KEY, data)"); },
     "has a prefs table of the wrong shape: (name primary key, data)"},
    {"a prefs table keyed by another column",
     [](const auto& file) { ExecSql(file, "CREATE TABLE prefs(key TEXT, kind TEXT PRIMARY KEY, value)"); },
     "wrong shape: (key, kind primary key, value)"},
    {"an unknown kind",
     [](const auto& file) {
         MakeSoundFile(file);
         // The row goes into a table the store made itself, so the shape is right and only the row
         // can be the reason for refusal.
         ExecSql(file, "INSERT INTO prefs VALUES('balance', 'bool', 1)");
     },
     "key \"balance\" of kind \"bool\" has an unknown kind"},
    {"an int stored as text",
     [](const auto& file) {
         MakeSoundFile(file);
         // The quotes matter: the value is text and has to be refused, not converted to 12.
         ExecSql(file, "INSERT INTO prefs VALUES('balance', 'int', '12')");
     },
     "key \"balance\" of kind \"int\" holds text"},
    {"an int beyond 32 bits",
     [](const auto& file) {
         MakeSoundFile(file);
         // This is 2 to the power of 32, whose low 32 bits are all zero, so cutting it to an
         // int32_t would quietly give 0.
         ExecSql(file, "INSERT INTO prefs VALUES('balance', 'int', 4294967296)");
     },
     "holds 4294967296, beyond 32 bits"},
    {"a float stored as text",
     [](const auto& file) {
         MakeSoundFile(file);
         ExecSql(file, "INSERT INTO prefs VALUES('speed', 'float', '1.5')");
     },
     "key \"speed\" of kind \"float\" holds text"},
    {"a float beyond the float range",
     [](const auto& file) {
         MakeSoundFile(file);
         // A valid double, but the largest float is about 3.4e38.
         ExecSql(file, "INSERT INTO prefs VALUES('speed', 'float', 1e300)");
     },
     "beyond a float"},
    {"text stored as a blob",
     [](const auto& file) {
         MakeSoundFile(file);
         ExecSql(file, "INSERT INTO prefs VALUES('site/x', 'text', x'00ff')");
     },
     "key \"site/x\" of kind \"text\" holds a blob"},
    {"a key that is a blob",
     [](const auto& file) {
         MakeSoundFile(file);
         ExecSql(file, "INSERT INTO prefs VALUES(x'01', 'int', 1)");
     },
     "a key that is a blob, not text"},
};

class SqliteStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteStoreBadFile, IsRefusedByNameAndLeftUntouched) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    GetParam().make(file);
    // Taken after the file is spoiled and before it is opened, so a difference later can only come
    // from the attempt to open it.
    const std::string before = ReadBytes(file);

    try {
        SqliteStore::Open(file);
        ADD_FAILURE() << "the file was accepted";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("'" + file.string() + "'"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().problem));
    }
    // Comparing inside EXPECT_TRUE keeps the raw bytes of both files out of the failure message.
    EXPECT_TRUE(ReadBytes(file) == before) << "the refused file was changed";
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& param) {
                             std::string name;
                             for (const char c : std::string_view(param.param.name)) {
                                 // GoogleTest takes only letters, digits and underscores in these
                                 // names: "a key that is a blob" becomes "akeythatisablob". The
                                 // cast is needed because isalnum is undefined for negative
                                 // values.
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

TEST(SqliteStore, RefusesPathsItCannotOpenByName) {
    TempDir dir;
    // A regular file where the second case needs a folder, so the missing parent of its prefs.db
    // cannot be made.
    WriteBytes(dir / "notes.txt", "a file, not a folder");
    std::filesystem::create_directories(dir / "a folder.db");
    const struct {
        std::filesystem::path path;
        const char* problem;
    } cases[] = {
        {dir / "a folder.db", "is a folder, not a file"},
        {dir / "notes.txt" / "prefs.db", "cannot be created"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path.string());
        try {
            SqliteStore::Open(item.path);
            ADD_FAILURE() << "the path was accepted";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("'" + item.path.string() + "'"));
            EXPECT_THAT(error.what(), HasSubstr(item.problem));
        }
    }
}

}  // namespace
}  // namespace platform
