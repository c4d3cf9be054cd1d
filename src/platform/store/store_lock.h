#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// One writer per preferences file: an advisory lock on a file beside it ("<file>-lock"), held while the
/// file is open for writing, so that a second copy of the game is refused by name whatever the file's own
/// locks say.
class StoreLock {
public:
    enum class Access {
        /// The one writer: creates the lock file when absent.
        Write,
        /// One of any number of readers, none while a writer holds the lock: never creates the lock file
        /// and takes nothing when there is none.
        Read,
    };

    /// Takes the lock for the preferences file named `storeName`. Throws StoreError naming the file when
    /// another program holds it (a writer, or for a writer any reader) or it cannot be made.
    explicit StoreLock(const std::string& storeName, Access access = Access::Write);
    /// Releases the lock. The lock file goes with it when this lock made it or the store was kept open
    /// (see Keep): a refused store keeps its folder exactly as it was.
    ~StoreLock();

    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// The store was accepted: the lock file is removed at release even when it was already there (a killed
    /// run left it).
    void Keep() { mRemoveAtRelease = true; }

    /// The lock file's name for the preferences file named `storeName`.
    static std::string LockFileName(const std::string& storeName);

private:
    std::string mName;
    int mFd = -1;
    bool mRemoveAtRelease = false;
};

}  // namespace platform
