#include "platform/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/core.h>

#include "platform/store/store_error.h"

namespace platform {

namespace {

constexpr std::string_view kLockSuffix = "-lock";

// Removing the lock file at release lets another opener lock a file that is no longer there; whoever locks
// must find the name still leading to the file it locked, or try again with the one there now.
bool StillNamed(int fd, const std::string& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

std::string StoreLock::LockFileName(const std::string& storeName) {
    return storeName + std::string(kLockSuffix);
}

StoreLock::StoreLock(const std::string& storeName, Access access) : mName(LockFileName(storeName)) {
    if (access == Access::Read) {
        // Opened for reading only and never made: with no lock file, no game holds the store.
        mFd = ::open(mName.c_str(), O_RDONLY | O_CLOEXEC);
        if (mFd >= 0 && ::flock(mFd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(mFd);
            mFd = -1;
            throw StoreError(
                fmt::format("preferences file '{}' is in use by another program (another copy of "
                            "the game holds '{}')",
                            storeName, mName));
        }
        return;
    }
    for (;;) {
        bool created = true;
        int fd = ::open(mName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            created = false;
            fd = ::open(mName.c_str(), O_RDWR | O_CLOEXEC);
        }
        if (fd < 0) {
            if (!created && errno == ENOENT) {
                continue;  // removed between the two opens by the holder's release
            }
            const int error = errno;
            if (error == EACCES || error == EROFS || error == EPERM) {
                const std::string folder = std::filesystem::path(storeName).parent_path().string();
                throw StoreError(
                    fmt::format("preferences file '{}' cannot be written (read-only folder '{}': {})",
                                storeName, folder.empty() ? "." : folder, std::strerror(error)));
            }
            throw StoreError(
                fmt::format("preferences file '{}' cannot be written (its lock file '{}' cannot be "
                            "made: {})",
                            storeName, mName, std::strerror(error)));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                throw StoreError(
                    fmt::format("preferences file '{}' is in use by another program (another copy "
                                "of the game holds '{}')",
                                storeName, mName));
            }
            throw StoreError(fmt::format("preferences file '{}' cannot be locked ('{}': {})", storeName,
                                         mName, std::strerror(error)));
        }
        if (!StillNamed(fd, mName)) {
            ::close(fd);
            continue;
        }
        mFd = fd;
        mRemoveAtRelease = created;
        return;
    }
}

StoreLock::~StoreLock() {
    // Unlinked while still locked, so that nobody can take a lock on it and then find it gone unnoticed.
    if (mRemoveAtRelease) {
        ::unlink(mName.c_str());
    }
    if (mFd >= 0) {
        ::close(mFd);
    }
}

}  // namespace platform
