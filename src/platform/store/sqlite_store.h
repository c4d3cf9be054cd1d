#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/batching_store.h"

namespace platform {

/// The preferences store on disk: one SQLite file holding the table prefs(key, kind, value).
/// Reads come from a copy of every value loaded at open; writes are queued and Commit() writes them in one
/// transaction, so a killed process loses at most the frame in progress and never half of it.
/// One game at a time: a second opener is refused while the file is open (see StoreLock); programs that only
/// read may read it meanwhile. The write-ahead log is checkpointed on a thread of its own (see Checkpointer).
class SqliteStore final : public BatchingStore {
public:
    /// Receives one message, naming the file, per failed commit. Called from inside Commit(); it may read
    /// the store but must not write to it or commit.
    using ErrorHandler = std::function<void(const std::string& message)>;

    /// Opens the file at `path`, creating it and missing parent folders when absent, and loads every value.
    /// Throws StoreError naming the file and the problem when it is not a sound preferences file or cannot
    /// be opened; a refused file is left exactly as it was.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path);
    /// Every value of the file at `path`, read without writing or creating anything (no journal, no lock
    /// file): a missing or empty file holds none. Throws StoreError as Open() does.
    static PrefMap ReadValues(const std::filesystem::path& path);
    /// As Open(path), with the file accessed through the SQLite VFS registered as `vfsName` (tests use
    /// FaultInjectingVfs).
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, const std::string& vfsName);

    /// Commits what is still queued (normal shutdown), held or not; a failure goes to the error handler.
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// Replaces the handler of failed commits; the default writes the message to stderr.
    void SetErrorHandler(ErrorHandler handler);

    /// Why the last failed commit failed (SQLite's words); empty while every commit has worked.
    const std::string& LastFailure() const { return mLastFailure; }

    /// Asks for the write-ahead log to be copied into the file and cut to nothing, off the game's thread (a
    /// scene has just loaded); returns at once.
    void RequestCheckpoint();

    /// The file this store writes to.
    const std::filesystem::path& Path() const { return mPath; }

protected:
    bool WriteBatch(const PendingChanges& batch) override;

private:
    struct Connection;

    static std::unique_ptr<SqliteStore> OpenThrough(const std::filesystem::path& path, const char* vfsName);
    SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection, PrefMap values);
    /// After a failed commit: checkpoints the log and truncates it, so the space it holds is free again.
    void ReclaimLog();

    std::filesystem::path mPath;
    std::unique_ptr<Connection> mConnection;
    ErrorHandler mErrorHandler;
    std::string mLastFailure;
};

}  // namespace platform
