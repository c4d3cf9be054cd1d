#include "platform/store/checkpointer.h"

#include <sqlite3.h>

#include <fmt/core.h>

#include "platform/store/store_error.h"

namespace platform {

namespace {

// A truncating checkpoint waits this long for the game's commit in progress to end; the game's own
// connection waits as long for it in turn.
constexpr int kBusyMilliseconds = 5000;

}  // namespace

Checkpointer::Checkpointer(const std::string& fileName, const char* vfsName) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int code = sqlite3_open_v2(fileName.c_str(), &mDb, flags, vfsName);
    if (code != SQLITE_OK) {
        const std::string detail = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(code);
        sqlite3_close_v2(mDb);
        throw StoreError(
            fmt::format("preferences file '{}' cannot be opened for its checkpoints ({})", fileName, detail));
    }
    // The game's connection closes last and does the final checkpoint; this one must never start one of its
    // own, or empty the log under it.
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(mDb, kBusyMilliseconds);
    sqlite3_exec(mDb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    mThread = std::thread([this] { Run(); });
}

Checkpointer::~Checkpointer() {
    Truncate();
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_one();
    mThread.join();
    sqlite3_close_v2(mDb);
}

void Checkpointer::Watch(sqlite3* game) {
    sqlite3_busy_timeout(game, kBusyMilliseconds);
    sqlite3_wal_hook(game, &Checkpointer::OnCommit, this);
}

int Checkpointer::OnCommit(void* self, sqlite3*, const char*, int pages) {
    auto& checkpointer = *static_cast<Checkpointer*>(self);
    // Called inside the game's commit: it must not wait, so a request that cannot be placed at once is left
    // to the next commit, which finds the log as long or longer.
    int copied = checkpointer.mCopiedFrames.load(std::memory_order_relaxed);
    // A log that has started over (shorter than at the last commit, or than what was copied of it) holds
    // none of the frames counted as copied.
    if (pages < checkpointer.mLogPages || pages < copied) {
        copied = 0;
        checkpointer.mCopiedFrames.store(0, std::memory_order_relaxed);
    }
    checkpointer.mLogPages = pages;
    const int uncopied = pages - copied;
    const bool catchUp = uncopied > 0 && pages >= kCheckpointPages &&
                         std::chrono::steady_clock::now() - checkpointer.mLastRequest >= kCatchUpAfter;
    if (uncopied >= kCheckpointPages || catchUp) {
        std::unique_lock lock(checkpointer.mMutex, std::try_to_lock);
        if (lock.owns_lock() && checkpointer.mPending == Mode::None) {
            checkpointer.mPending = Mode::Passive;
            ++checkpointer.mRequested;
            checkpointer.mLastRequest = std::chrono::steady_clock::now();
            lock.unlock();
            checkpointer.mWake.notify_one();
        }
    }
    return SQLITE_OK;
}

uint64_t Checkpointer::Request(Mode mode) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mMutex);
        if (mode > mPending) {
            mPending = mode;
        }
        ticket = ++mRequested;
    }
    mWake.notify_one();
    return ticket;
}

void Checkpointer::RequestTruncate() {
    Request(Mode::Truncate);
}

void Checkpointer::Truncate() {
    const uint64_t ticket = Request(Mode::Truncate);
    std::unique_lock lock(mMutex);
    mDone.wait(lock, [&] { return mFinished >= ticket; });
}

void Checkpointer::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [&] { return mPending != Mode::None || mStop; });
        if (mPending == Mode::None) {
            return;
        }
        const Mode mode = mPending;
        const uint64_t ticket = mRequested;
        mPending = Mode::None;
        lock.unlock();
        // A failure here loses nothing: the log keeps every frame, and the next request tries again.
        int logFrames = 0;
        int copiedFrames = 0;
        if (sqlite3_wal_checkpoint_v2(
                mDb, nullptr, mode == Mode::Truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                &logFrames, &copiedFrames) == SQLITE_OK) {
            mCopiedFrames.store(copiedFrames > 0 ? copiedFrames : 0, std::memory_order_relaxed);
        }
        lock.lock();
        mFinished = ticket;
        mDone.notify_all();
    }
}

}  // namespace platform
