/*
 * Looks paths up with stat and decides whether two of them name one file. SameFile compares what
 * StatusOf reports first, and falls back to comparing resolved paths when neither lookup
 * succeeded.
 */
#include "app/file_status.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

FileStatus StatusOf(const std::filesystem::path& path) {
    FileStatus status;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Saved at once, since later library calls may overwrite errno.
        const int error = errno;
        // ENOENT leaves the default state, Missing; a link whose target is gone ends up there too,
        // because stat follows links.
        if (error != ENOENT) {
            status.state = FileStatus::State::Unreachable;
            status.reason = std::strerror(error);
        }
        return status;
    }
    status.state = FileStatus::State::Present;
    status.device = static_cast<uint64_t>(info.st_dev);
    status.inode = static_cast<uint64_t>(info.st_ino);
    status.regular = S_ISREG(info.st_mode);
    status.folder = S_ISDIR(info.st_mode);
    // The mask drops the file type and keeps the permission, set-ID and sticky bits: 0100644
    // becomes 0644.
    status.mode = static_cast<uint32_t>(info.st_mode & 07777);
    return status;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const FileStatus first = StatusOf(a);
    const FileStatus second = StatusOf(b);
    using State = FileStatus::State;
    if (first.state == State::Present && second.state == State::Present)
        return first.device == second.device && first.inode == second.inode;
    if (first.state == State::Present || second.state == State::Present)
        return false;
    // Neither exists yet: both would be created at the same place when their folders resolve alike.
    std::error_code error;
    // Links in the part of the path that exists are resolved, and the rest is only normalized as
    // text.
    const std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
    // Without a resolved path, the comparison is by spelling alone, with "." and ".." folded.
    if (error)
        return std::filesystem::absolute(a).lexically_normal() ==
               std::filesystem::absolute(b).lexically_normal();
    const std::filesystem::path right =
        std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
    return !error && left == right;
}

}  // namespace app
