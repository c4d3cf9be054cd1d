#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform {

/// Copies a store's write-ahead log into its file on a thread and a connection of its own, so that no frame
/// waits for the syncs a checkpoint makes. The game's connection never checkpoints: it only tells this one,
/// from its commits, how long the log has grown.
class Checkpointer {
public:
    /// Opens a second connection to the file named `fileName` (already in write-ahead-log mode) through the
    /// SQLite VFS `vfsName` (null: the default) and starts the thread. Throws StoreError naming the file.
    Checkpointer(const std::string& fileName, const char* vfsName);
    /// Cuts the log to nothing (the quit), then stops the thread and closes its connection.
    ~Checkpointer();

    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Follows the log of `game`, the game's connection: past kCheckpointPages pages the thread checkpoints
    /// what no reader needs any more, without ever blocking the game's commits.
    void Watch(sqlite3* game);
    /// Asks for the whole log to be copied into the file and cut to nothing, and returns at once.
    void RequestTruncate();
    /// As RequestTruncate, and waits until it has been done (or tried and failed).
    void Truncate();

    /// Log pages not yet copied into the file past which a passive checkpoint runs: about 500 paying frames.
    static constexpr int kCheckpointPages = 1000;
    /// Time after which the rest of a log a checkpoint could not finish (the game committed meanwhile) is
    /// copied too. The log only starts over once all of it is copied, but copying after every commit would
    /// sync the disk under every frame of a run that commits as fast as it can; the game's frames are far
    /// apart, so the copy a second later finds the log still and lets it start over.
    static constexpr std::chrono::milliseconds kCatchUpAfter{1000};

private:
    enum class Mode { None, Passive, Truncate };

    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
    uint64_t Request(Mode mode);
    void Run();

    sqlite3* mDb = nullptr;
    // Frames of the log the last checkpoint copied; the log's length at the game's last commit, and when
    // its commits last asked for a checkpoint (both the game's thread's alone).
    std::atomic<int> mCopiedFrames = 0;
    int mLogPages = 0;
    std::chrono::steady_clock::time_point mLastRequest;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    Mode mPending = Mode::None;
    uint64_t mRequested = 0;
    uint64_t mFinished = 0;
    bool mStop = false;
    std::thread mThread;
};

}  // namespace platform
