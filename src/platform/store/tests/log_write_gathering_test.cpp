#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/store/log_write_gathering.h"
#include "store_test_support.h"

namespace platform {
namespace {

using testing::TempDir;

class Connection {
public:
    Connection(const std::filesystem::path& file, const char* vfs) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        mCode = sqlite3_open_v2(file.c_str(), &mDb, flags, vfs);
        // The file is copied as it stands on disk, so the log must stay as the commits left it.
        sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~Connection() { sqlite3_close_v2(mDb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Opened() const { return mCode == SQLITE_OK; }
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(mDb);
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(mDb, sql.c_str(), -1, &statement, nullptr);
        std::string text = "(no row)";
        if (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = column ? column : "(null)";
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* mDb = nullptr;
    int mCode = SQLITE_ERROR;
};

// What a process killed right after the commit returned leaves: the file and its log as they are on disk.
std::string StateOnDisk(const TempDir& dir, const std::filesystem::path& file) {
    const std::filesystem::path copy = dir / "copy.db";
    std::filesystem::remove(copy);
    std::filesystem::remove(copy.string() + "-wal");
    std::filesystem::remove(copy.string() + "-shm");
    std::filesystem::copy_file(file, copy);
    std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal");
    Connection reader(copy, nullptr);
    return reader.Text("SELECT count(*) || ' ' || total(length(value)) || ' ' || total(round) FROM t");
}

TEST(LogWriteGathering, EveryCommitIsWholeOnDiskWhenItReturns) {
    struct Case {
        const char* name;
        int rows;
        int valueBytes;
        // A small page cache makes a long transaction write frames before its commit, and write some of
        // them again in place.
        int cachePages;
    };
    const Case cases[] = {
        {"a frame's few rows", 3, 40, 2000},
        {"more than is gathered at once", 400, 900, 2000},
        {"frames written before the commit and again", 300, 700, 10},
    };
    const char* vfs = LogWriteGatheringVfs(nullptr);
    ASSERT_NE(vfs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir / "gathered.db";
        Connection db(file, vfs);
        ASSERT_TRUE(db.Opened());
        db.Exec("PRAGMA journal_mode=WAL");
        db.Exec("PRAGMA wal_autocheckpoint=0");
        // As the store runs: no sync at a commit, which would hand the writes on by itself.
        db.Exec("PRAGMA synchronous=NORMAL");
        db.Exec(fmt::format("PRAGMA cache_size={}", c.cachePages));
        db.Exec("CREATE TABLE t(key INTEGER PRIMARY KEY, value TEXT, round INTEGER)");
        for (int round = 1; round <= 3; ++round) {
            db.Exec("BEGIN");
            for (int row = 0; row < c.rows; ++row) {
                db.Exec(fmt::format("INSERT OR REPLACE INTO t VALUES({}, '{}', {})", row,
                                    std::string(c.valueBytes, static_cast<char>('a' + round)), round));
            }
            db.Exec("COMMIT");
            const std::string expected =
                db.Text("SELECT count(*) || ' ' || total(length(value)) || ' ' || total(round) FROM t");
            EXPECT_EQ(StateOnDisk(dir, file), expected) << "after round " << round;
        }
    }
}

TEST(LogWriteGathering, IsOneVfsPerBaseAndNoneForAnUnknownBase) {
    EXPECT_STREQ(LogWriteGatheringVfs(nullptr), LogWriteGatheringVfs(nullptr));
    EXPECT_STRNE(LogWriteGatheringVfs(nullptr), LogWriteGatheringVfs("unix-excl"));
    EXPECT_EQ(LogWriteGatheringVfs("no-such-vfs"), nullptr);
}

}  // namespace
}  // namespace platform
