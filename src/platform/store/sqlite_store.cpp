#include "platform/store/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <fmt/format.h>

#include "platform/store/checkpointer.h"
#include "platform/store/log_write_gathering.h"
#include "platform/store/sqlite_memory.h"
#include "platform/store/store_error.h"
#include "platform/store/store_lock.h"

namespace platform {

namespace {

// A log that grew past this (one large frame) is cut back to it once checkpointed, so it cannot keep
// megabytes of the player's storage.
constexpr sqlite3_int64 kJournalSizeLimitBytes = 4 * 1024 * 1024;
// The page size of a new file.
constexpr int kPageBytes = 1024;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A statement is reused every frame, so it must be reset however its run ended.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : mStatement(statement) {}
    ~ResetOnExit() { sqlite3_reset(mStatement); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* mStatement;
};

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

std::string_view StorageClassName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

// The writing connections lock the file against every other process, but share its log and the log's
// index (held in this process's memory, not in a file beside the store) with each other: the game's
// connection commits, the checkpointer's copies the log into the file. A commit then takes no file lock,
// and a full disk leaves no index file that cannot grow.
constexpr const char* kWriterVfs = "unix-excl";

const char* WriterVfs(const char* vfsName) {
    return vfsName ? vfsName : kWriterVfs;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Everything needed to open one file: it reports each problem as a StoreError naming the file, and it only
// changes the file once the whole of it has been read and found sound.
class Opener {
public:
    Opener(const std::filesystem::path& path, const char* vfsName)
        : mPath(path), mName(Utf8(path)), mVfsName(vfsName) {}

    /// Looks the file up without touching it: false when it is missing or empty (a new store), true when it
    /// has content to check.
    bool Examine();
    /// Reads and checks the whole file through a connection that cannot change it or create anything.
    PrefMap Check();
    /// Makes the file's folder when it is missing.
    void MakeFolder();
    DatabasePtr Connect();
    PrefMap Load(sqlite3* db, bool& isNew);
    void Configure(sqlite3* db, bool isNew);
    StatementPtr Prepare(sqlite3* db, const char* sql);

private:
    [[noreturn]] void Fail(std::string_view problem) const {
        throw StoreError(fmt::format("preferences file '{}' {}", mName, problem));
    }
    [[noreturn]] void FailSql(sqlite3* db, int code, std::string_view doing) const;
    bool Beside(std::string_view suffix) const;
    void CheckIntegrity(sqlite3* db);
    bool CheckSchema(sqlite3* db);
    PrefValue ReadValue(sqlite3_stmt* row, std::string_view key);
    void Exec(sqlite3* db, const char* sql);

    const std::filesystem::path& mPath;
    std::string mName;
    const char* mVfsName;
};

void Opener::FailSql(sqlite3* db, int code, std::string_view doing) const {
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            Fail(fmt::format("is not a database ({})", detail));
        case SQLITE_CORRUPT:
            Fail(fmt::format("is damaged ({})", detail));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            Fail(fmt::format("is in use by another program ({})", detail));
        case SQLITE_READONLY:
            if (code == SQLITE_READONLY_ROLLBACK) {
                Fail(
                    fmt::format("has an unfinished transaction in '{}-journal', which another program left; "
                                "both are left as they are",
                                mName));
            }
            Fail(fmt::format("cannot be written (read-only: {})", detail));
        default:
            Fail(fmt::format("cannot be read while {} ({})", doing, detail));
    }
}

bool Opener::Beside(std::string_view suffix) const {
    struct stat info {};
    return ::stat((mName + std::string(suffix)).c_str(), &info) == 0;
}

bool Opener::Examine() {
    struct stat info {};
    if (::stat(mName.c_str(), &info) != 0) {
        const int error = errno;
        // Only a file that is not there is a new store. Anything else (a folder that cannot be searched, a
        // loop of links) hides a file that may hold the player's progress; a folder that is a file is
        // reported when creating it.
        if (error != ENOENT && error != ENOTDIR) {
            Fail(fmt::format("cannot be reached ({})", std::strerror(error)));
        }
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        Fail("is a folder, not a file");
    }
    // No database is shorter than its first page; SQLite would take a stub for an empty database and
    // write over it.
    constexpr off_t kSmallestPage = 512;
    if (info.st_size > 0 && info.st_size < kSmallestPage) {
        Fail(fmt::format("is not a database (only {} byte{})", info.st_size, info.st_size == 1 ? "" : "s"));
    }
    return info.st_size > 0;
}

PrefMap Opener::Check() {
    // Read-only changes nothing in the file; immutable also keeps SQLite from looking for journals that are
    // not there. A write-ahead log beside it has to be read too, and SQLite reads one only through a shared
    // index file beside it: one the check had to create is removed again once the check is done.
    const bool hasLog = Beside("-wal");
    const bool immutable = !hasLog && !Beside("-journal");
    struct RemoveCreatedIndex {
        std::string path;
        ~RemoveCreatedIndex() {
            if (!path.empty()) {
                ::unlink(path.c_str());
            }
        }
    } createdIndex{hasLog && !Beside("-shm") ? mName + "-shm" : std::string()};
    std::string uri = "file:";
    for (const unsigned char c : mName) {
        if (std::isalnum(c) ||
            std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int code = sqlite3_open_v2(uri.c_str(), &raw, flags, mVfsName);
    DatabasePtr db(raw);
    if (code != SQLITE_OK) {
        Fail(fmt::format("cannot be opened ({})", db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)));
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool isNew = false;
    return Load(db.get(), isNew);
}

void Opener::MakeFolder() {
    std::error_code error;
    if (const std::filesystem::path folder = mPath.parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            Fail(fmt::format("cannot be created: its folder '{}' cannot be made ({})", Utf8(folder),
                             error.message()));
        }
    }
}

DatabasePtr Opener::Connect() {
    sqlite3* raw = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    // The game's commits write their log through one write each (see LogWriteGatheringVfs).
    const char* base = WriterVfs(mVfsName);
    const char* gathering = LogWriteGatheringVfs(base);
    const int code = sqlite3_open_v2(mName.c_str(), &raw, flags, gathering ? gathering : base);
    DatabasePtr db(raw);
    if (code != SQLITE_OK) {
        Fail(fmt::format("cannot be opened ({})", db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)));
    }
    // SQLite quietly opens a file it may not write for reading only; every commit would then fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        Fail("cannot be written (read-only)");
    }
    // The log and its index are new files beside the store.
    if (const std::filesystem::path folder = mPath.parent_path().empty() ? "." : mPath.parent_path();
        ::access(folder.c_str(), W_OK) != 0) {
        Fail(
            fmt::format("cannot be written (read-only folder '{}': {})", Utf8(folder), std::strerror(errno)));
    }
    // Closing a connection checkpoints the log into the file; a file we refuse must stay byte for byte as
    // the player's device holds it, so that only starts once it has been accepted (see Configure).
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

StatementPtr Opener::Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    StatementPtr statement(raw);
    if (code != SQLITE_OK) {
        FailSql(db, code, "preparing its statements");
    }
    return statement;
}

void Opener::Exec(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        FailSql(db, code, "setting it up");
    }
}

void Opener::CheckIntegrity(sqlite3* db) {
    // quick_check reads every page, so a truncated or overwritten file is caught here rather than by the
    // first read that happens to land on a bad page.
    StatementPtr check = Prepare(db, "PRAGMA quick_check");
    std::string report;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        report.append(ColumnText(check.get(), 0)).push_back('\n');
    }
    if (code != SQLITE_DONE) {
        FailSql(db, code, "checking it");
    }
    if (report == "ok\n") {
        return;
    }
    // One finding per line, often hundreds of "page never used"; the first few say enough on one line.
    constexpr std::size_t kShownFindings = 4;
    std::vector<std::string_view> findings;
    std::size_t hidden = 0;
    for (std::size_t start = 0, end = 0; start < report.size(); start = end + 1) {
        end = report.find('\n', start);
        const std::string_view line(report.data() + start, end - start);
        if (line.empty() || line.starts_with("***")) {
            continue;
        }
        if (findings.size() < kShownFindings) {
            findings.push_back(line);
        } else {
            ++hidden;
        }
    }
    Fail(fmt::format("is damaged ({}{})", fmt::join(findings, "; "),
                     hidden ? fmt::format("; and {} more", hidden) : std::string()));
}

bool Opener::CheckSchema(sqlite3* db) {
    StatementPtr objects = Prepare(db, "SELECT type, name FROM sqlite_master ORDER BY name");
    std::vector<std::string> tables;
    bool hasObjects = false;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(objects.get())) == SQLITE_ROW) {
        hasObjects = true;
        if (ColumnText(objects.get(), 0) == "table") {
            tables.emplace_back(ColumnText(objects.get(), 1));
        }
    }
    if (code != SQLITE_DONE) {
        FailSql(db, code, "reading its tables");
    }
    if (!hasObjects) {
        return true;
    }
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
        Fail(fmt::format("has no prefs table (it holds: {})", fmt::join(tables, ", ")));
    }

    StatementPtr columns = Prepare(db, "SELECT name, pk FROM pragma_table_info(?1) ORDER BY cid");
    BindText(columns.get(), 1, "prefs");
    std::vector<std::string> shape;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        shape.push_back(fmt::format("{}{}", ColumnText(columns.get(), 0),
                                    sqlite3_column_int(columns.get(), 1) != 0 ? " primary key" : ""));
    }
    if (code != SQLITE_DONE) {
        FailSql(db, code, "reading its columns");
    }
    if (shape != std::vector<std::string>{"key primary key", "kind", "value"}) {
        Fail(fmt::format(
            "has a prefs table of the wrong shape: ({}) instead of (key primary key, kind, value)",
            fmt::join(shape, ", ")));
    }
    return false;
}

PrefValue Opener::ReadValue(sqlite3_stmt* row, std::string_view key) {
    // The storage class is read before any conversion, which would change it.
    const int type = sqlite3_column_type(row, 2);
    const std::string_view kind = ColumnText(row, 1);
    const auto badRow = [&](std::string_view problem) {
        Fail(fmt::format("holds a bad row: key {:?} of kind {:?} {}", key, kind, problem));
    };
    const std::string holds = fmt::format("holds {}", StorageClassName(type));

    if (kind == KindName(PrefKind::Int)) {
        if (type != SQLITE_INTEGER) {
            badRow(holds);
        }
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            badRow(fmt::format("holds {}, beyond 32 bits", value));
        }
        return static_cast<int32_t>(value);
    }
    if (kind == KindName(PrefKind::Float)) {
        // SQLite stores NaN as NULL; it reads back as the NaN that was written.
        if (type == SQLITE_NULL) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (type != SQLITE_FLOAT) {
            badRow(holds);
        }
        const double value = sqlite3_column_double(row, 2);
        if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) {
            badRow(fmt::format("holds {}, beyond a float", value));
        }
        return static_cast<float>(value);
    }
    if (kind == KindName(PrefKind::Text)) {
        if (type != SQLITE_TEXT) {
            badRow(holds);
        }
        return std::string(ColumnText(row, 2));
    }
    badRow("has an unknown kind");
    return {};
}

PrefMap Opener::Load(sqlite3* db, bool& isNew) {
    CheckIntegrity(db);
    isNew = CheckSchema(db);
    PrefMap values;
    if (isNew) {
        return values;
    }

    // A row we cannot read refuses the whole file rather than being skipped: our writer never produces one,
    // so it means damage or tampering, and skipping it would let the game read the default and overwrite
    // the player's real value the next time that key is written. Refused, the file stays intact for repair.
    StatementPtr rows = Prepare(db, "SELECT key, kind, value FROM prefs");
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(rows.get(), 0);
        if (keyType != SQLITE_TEXT) {
            Fail(fmt::format("holds a bad row: a key that is {}, not text", StorageClassName(keyType)));
        }
        std::string key(ColumnText(rows.get(), 0));
        PrefValue value = ReadValue(rows.get(), key);
        values.emplace(std::move(key), std::move(value));
    }
    if (code != SQLITE_DONE) {
        FailSql(db, code, "loading its values");
    }
    return values;
}

void Opener::Configure(sqlite3* db, bool isNew) {
    // From here on the file is ours to change.
    // A commit writes each page it touches whole into the log, and a frame touches a few rows of a few
    // dozen bytes: small pages make that a quarter of the bytes to copy and checksum. Only a new file takes
    // it (the size of an existing one is fixed); a value longer than a page's share spills onto pages of
    // its own as before.
    if (isNew) {
        Exec(db, fmt::format("PRAGMA page_size={}", kPageBytes).c_str());
    }
    StatementPtr journal = Prepare(db, "PRAGMA journal_mode=WAL");
    const int code = sqlite3_step(journal.get());
    if (code != SQLITE_ROW) {
        FailSql(db, code, "switching it to write-ahead logging");
    }
    if (ColumnText(journal.get(), 0) != "wal") {
        Fail(fmt::format("cannot use a write-ahead log here (journal mode stays '{}')",
                         ColumnText(journal.get(), 0)));
    }
    journal.reset();

    // In WAL mode NORMAL syncs only at checkpoints: a killed process keeps every commit, a power cut may
    // lose the last few frames but never leaves a half-written one.
    Exec(db, "PRAGMA synchronous=NORMAL");
    // The game's commits never checkpoint: the Checkpointer does, on its own thread.
    Exec(db, "PRAGMA wal_autocheckpoint=0");
    Exec(db, fmt::format("PRAGMA journal_size_limit={}", kJournalSizeLimitBytes).c_str());
    if (isNew) {
        Exec(db,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID");
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

}  // namespace

struct SqliteStore::Connection {
    // Closed in reverse: the checkpointer's connection first, so the game's is the last and its close
    // checkpoints and removes the log; the lock goes once both are closed.
    std::unique_ptr<StoreLock> lock;
    DatabasePtr db;
    StatementPtr begin;
    StatementPtr commit;
    StatementPtr rollback;
    StatementPtr upsert;
    StatementPtr remove;
    StatementPtr removeAll;
    std::unique_ptr<Checkpointer> checkpointer;
    std::string lastError;

    // Runs a statement to completion; on failure keeps SQLite's message before anything can replace it.
    bool Run(sqlite3_stmt* statement) {
        ResetOnExit reset(statement);
        if (sqlite3_step(statement) == SQLITE_DONE) {
            return true;
        }
        lastError = sqlite3_errmsg(db.get());
        return false;
    }

    bool Write(std::string_view key, const std::optional<PrefValue>& change) {
        sqlite3_stmt* statement = change ? upsert.get() : remove.get();
        int code = BindText(statement, 1, key);
        if (change && code == SQLITE_OK) {
            code = BindText(statement, 2, KindName(static_cast<PrefKind>(change->index())));
        }
        if (change && code == SQLITE_OK) {
            if (const auto* number = std::get_if<int32_t>(&*change)) {
                code = sqlite3_bind_int(statement, 3, *number);
            } else if (const auto* real = std::get_if<float>(&*change)) {
                code = std::isnan(*real) ? sqlite3_bind_null(statement, 3)
                                         : sqlite3_bind_double(statement, 3, *real);
            } else {
                code = BindText(statement, 3, std::get<std::string>(*change));
            }
        }
        if (code != SQLITE_OK) {
            lastError = sqlite3_errmsg(db.get());
            sqlite3_reset(statement);
            return false;
        }
        return Run(statement);
    }
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path) {
    return OpenThrough(path, nullptr);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path,
                                               const std::string& vfsName) {
    return OpenThrough(path, vfsName.c_str());
}

std::unique_ptr<SqliteStore> SqliteStore::OpenThrough(const std::filesystem::path& path,
                                                      const char* vfsName) {
    InstallSqliteMemoryPool();
    // Read and check everything first, then configure the file, then keep its statements for every frame.
    Opener opener(path, vfsName);
    // A file with content is checked whole before anything may write to it, so a refused file keeps every
    // byte and gains no journal beside it.
    // The lock comes first, so that nothing reads a file another game is changing.
    const bool hasContent = opener.Examine();
    if (!hasContent) {
        opener.MakeFolder();
    }
    auto connection = std::make_unique<Connection>();
    connection->lock = std::make_unique<StoreLock>(Utf8(path));
    if (hasContent) {
        opener.Check();
    }
    connection->db = opener.Connect();
    sqlite3* db = connection->db.get();
    bool isNew = false;
    PrefMap values = opener.Load(db, isNew);
    opener.Configure(db, isNew);
    connection->begin = opener.Prepare(db, "BEGIN");
    connection->commit = opener.Prepare(db, "COMMIT");
    connection->rollback = opener.Prepare(db, "ROLLBACK");
    connection->upsert =
        opener.Prepare(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    connection->remove = opener.Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    connection->removeAll = opener.Prepare(db, "DELETE FROM prefs");
    connection->checkpointer = std::make_unique<Checkpointer>(Utf8(path), WriterVfs(vfsName));
    connection->checkpointer->Watch(db);
    connection->lock->Keep();
    return std::unique_ptr<SqliteStore>(new SqliteStore(path, std::move(connection), std::move(values)));
}

PrefMap SqliteStore::ReadValues(const std::filesystem::path& path) {
    Opener opener(path, nullptr);
    if (!opener.Examine()) {
        return {};
    }
    const StoreLock lock(Utf8(path), StoreLock::Access::Read);
    return opener.Check();
}

SqliteStore::SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection, PrefMap values)
    : BatchingStore(std::move(values)), mPath(std::move(path)), mConnection(std::move(connection)) {}

SqliteStore::~SqliteStore() {
    CommitNow();
}

void SqliteStore::SetErrorHandler(ErrorHandler handler) {
    mErrorHandler = std::move(handler);
}

bool SqliteStore::WriteBatch(const PendingChanges& batch) {
    Connection& connection = *mConnection;
    bool written = connection.Run(connection.begin.get());
    if (written && batch.deleteAll) {
        written = connection.Run(connection.removeAll.get());
    }
    for (auto it = batch.changes.begin(); written && it != batch.changes.end(); ++it) {
        written = connection.Write(it->key, it->value);
    }
    written = written && connection.Run(connection.commit.get());
    if (written) {
        mLastFailure.clear();
        return true;
    }

    // SQLite may already have rolled back on an I/O error; otherwise the open transaction must go, or the
    // retry next frame would nest inside it. The batch stays queued and is written whole next time.
    std::string reason = std::move(connection.lastError);
    if (sqlite3_get_autocommit(connection.db.get()) == 0 && !connection.Run(connection.rollback.get())) {
        reason += fmt::format("; rolling back failed too ({})", connection.lastError);
    }
    ReclaimLog();
    mLastFailure = reason;
    const std::string message =
        fmt::format("preferences file '{}': commit failed ({}); {} changed keys kept for the next commit",
                    Utf8(mPath), reason, batch.Size());
    if (mErrorHandler) {
        mErrorHandler(message);
    } else {
        fmt::print(stderr, "[store] {}\n", message);
    }
    return false;
}

void SqliteStore::ReclaimLog() {
    // A full disk may be full of our own log: it only shrinks at a checkpoint, and the automatic ones run
    // after commits that now fail. Copying it into the file and cutting it to nothing frees that space for
    // the next commit; if this fails as well, nothing is lost and the next failure tries again.
    // Waited for: the frame has failed already, and the next one should find the space free.
    mConnection->checkpointer->Truncate();
}

void SqliteStore::RequestCheckpoint() {
    mConnection->checkpointer->RequestTruncate();
}

}  // namespace platform
