// Commits that fail part-way, at every write, sync and truncation a commit makes in turn (the way SQLite
// tests itself): the failure is reported by name, nothing is lost, and the file never holds half a frame.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/store/fault_injecting_vfs.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "store_test_support.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;
using Fault = FaultInjectingVfs::Fault;

// Stays far above the operations one commit makes; reaching it means a commit never got through.
constexpr int kMaxFaultPoints = 200;

// Listed in the order List() returns, because the tests compare whole vectors; a new entry has to
// be put in its place in that order.
const std::vector<PrefEntry> kSeed = {{"balance", int32_t{100}},
                                      {"site/1", std::string("{\"left\":40}")},
                                      {"site/2", std::string("{\"left\":75}")}};

// A paying frame that touches every kind of change, with a value larger than one page.
void PlayFrame(PreferencesStore& store) {
    // Between them the four calls overwrite an existing key, delete one, grow one and add one that
    // the seed lacks.
    store.SetInt("balance", 140);
    store.DeleteKey("site/1");
    store.SetString("site/2", "{\"left\":35,\"log\":\"" + std::string(6000, 'p') + "\"}");
    store.SetFloat("speed", 1.25f);
}

// The expected result comes from playing the same seed and frame into a MemoryStore, so a change
// to either needs no second list kept in step.
std::vector<PrefEntry> AfterFrame() {
    MemoryStore reference;
    for (const PrefEntry& entry : kSeed) {
        testing::Write(reference, entry.key, entry.value);
    }
    PlayFrame(reference);
    return reference.List();
}

// The seed is committed before a test arms a fault, so fault point 0 is an operation of the frame
// under test. The handler keeps a reference to `reports`, which must outlive the store because the
// destructor commits too and may report.
std::unique_ptr<SqliteStore> OpenSeeded(const std::filesystem::path& file, const FaultInjectingVfs& vfs,
                                        std::vector<std::string>& reports) {
    auto store = SqliteStore::Open(file, vfs.Name());
    store->SetErrorHandler([&reports](const std::string& message) { reports.push_back(message); });
    for (const PrefEntry& entry : kSeed) {
        testing::Write(*store, entry.key, entry.value);
    }
    store->Commit();
    return store;
}

// GoogleTest builds a fresh fixture per test, but the loops inside a test share this one VFS, so
// its failure count runs on from pass to pass.
class SqliteStoreFaults : public ::testing::TestWithParam<Fault> {
protected:
    FaultInjectingVfs mVfs;
};

// Each pass takes a new folder and fails one operation, the next one along. If a commit made 4
// operations, points 0 to 3 would each hit one, and point 4 would hit none and end the loop.
TEST_P(SqliteStoreFaults, FailedCommitIsReportedAndRetriedWithNothingLost) {
    const std::vector<PrefEntry> expected = AfterFrame();
    int failedPoints = 0;
    int point = 0;
    for (; point < kMaxFaultPoints; ++point) {
        SCOPED_TRACE(::testing::Message() << "failing operation #" << point);
        TempDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        std::vector<std::string> reports;
        auto store = OpenSeeded(file, mVfs, reports);
        ASSERT_TRUE(reports.empty());

        const int failuresBefore = mVfs.FailuresInjected();
        mVfs.FailAfter(point, 1, GetParam());
        PlayFrame(*store);
        store->Commit();
        const bool failed = mVfs.FailuresInjected() > failuresBefore;
        // Disarmed even when the fault was not reached, or it would strike later, while the store
        // closes.
        mVfs.Heal();

        // An injected failure need not fail the commit; without a report the commit counts as done
        // and must pass the same checks as an untouched one.
        if (failed && !reports.empty()) {
            ++failedPoints;
            EXPECT_THAT(reports.front(), HasSubstr("'" + file.string() + "'"));
            EXPECT_EQ(store->List(), expected) << "reads must still show the frame";
            EXPECT_GT(store->PendingCount(), 0u);
            store->Commit();  // the next frame
            EXPECT_EQ(reports.size(), 1u) << "the retry failed too: " << reports.back();
        } else {
            EXPECT_TRUE(reports.empty()) << reports.front();
        }
        EXPECT_EQ(store->PendingCount(), 0u);
        // Closed first, since a second opener is refused. The queue was just seen to be empty, so
        // what is read back was written by Commit() and not by the destructor.
        store.reset();
        EXPECT_EQ(SqliteStore::Open(file)->List(), expected);
        if (!failed) {
            break;  // every operation of a commit has failed once
        }
    }
    EXPECT_LT(point, kMaxFaultPoints) << "no commit got through";
    // Keeps the test from passing when no injected fault ever led to a report.
    EXPECT_GE(failedPoints, 1);
}

TEST_P(SqliteStoreFaults, GameEndingOnABrokenDiskLeavesTheLastCommitWhole) {
    const std::vector<PrefEntry> expected = AfterFrame();
    int point = 0;
    for (; point < kMaxFaultPoints; ++point) {
        SCOPED_TRACE(::testing::Message() << "failing from operation #" << point);
        TempDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        std::vector<std::string> reports;
        auto store = OpenSeeded(file, mVfs, reports);

        const int failuresBefore = mVfs.FailuresInjected();
        // With -1 the failures go on until Heal(), so the commit in the destructor meets the
        // broken disk as well.
        mVfs.FailAfter(point, -1, GetParam());
        PlayFrame(*store);
        store->Commit();
        // Taken before the store is destroyed, because the destructor can add a report of its own.
        const bool commitFailed = !reports.empty();
        store.reset();  // its last commit fails as well, and is reported
        const bool faultReached = mVfs.FailuresInjected() > failuresBefore;
        mVfs.Heal();

        const std::vector<PrefEntry> reopened = SqliteStore::Open(file)->List();
        if (commitFailed) {
            EXPECT_EQ(reports.size(), 2u);
            EXPECT_EQ(reopened, kSeed) << "a failed frame must leave no trace";
        } else {
            EXPECT_EQ(reopened, expected) << "a committed frame must survive failures at shutdown";
        }
        if (!faultReached) {
            break;
        }
    }
    EXPECT_LT(point, kMaxFaultPoints) << "the game never shut down cleanly";
}

TEST_P(SqliteStoreFaults, AFailedCommitFreesTheSpaceItsLogHolds) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    const std::filesystem::path log = file.string() + "-wal";
    std::vector<std::string> reports;
    auto store = OpenSeeded(file, mVfs, reports);
    PlayFrame(*store);
    store->Commit();
    ASSERT_GT(std::filesystem::file_size(log), 0u) << "the frames wait in the log for a checkpoint";

    store->SetInt("balance", 150);
    // Only the first operation fails, which leaves the disk working for the checkpoint and
    // truncation that follow the failed commit.
    mVfs.FailAfter(0, 1, GetParam());
    store->Commit();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(log), 0u) << "the log was copied into the file and cut";
    EXPECT_THAT(store->LastFailure(), ::testing::Not(::testing::IsEmpty()));

    store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_TRUE(store->LastFailure().empty());
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("balance"), 150);
}

INSTANTIATE_TEST_SUITE_P(Disks, SqliteStoreFaults, ::testing::Values(Fault::IoError, Fault::DiskFull),
                         [](const ::testing::TestParamInfo<Fault>& param) {
                             // Any value but IoError is named FullDisk; a third fault needs its
                             // own name, as GoogleTest refuses duplicates.
                             return std::string(param.param == Fault::IoError ? "FailingDisk" : "FullDisk");
                         });

}  // namespace
}  // namespace platform
