#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

/// What looking a path up found, following symbolic links.
struct FileStatus {
    enum class State { Missing, Present, Unreachable };
    State state = State::Missing;
    /// Why it could not be looked at ("Permission denied"), when Unreachable.
    std::string reason;
    /// Which file it is, when Present: two paths name the same file when both agree.
    uint64_t device = 0;
    uint64_t inode = 0;
    bool regular = false;
    bool folder = false;
    /// Permission bits, when Present.
    uint32_t mode = 0;
};

/// Looks `path` up. Only "no such file" is Missing; a folder that cannot be searched, a loop of links or
/// a name too long is Unreachable with its reason, so it is never taken for an absent file.
FileStatus StatusOf(const std::filesystem::path& path);
/// True when `a` and `b` are one file: the same device and inode when both exist (whatever the spelling,
/// links included), the same absolute path when neither does yet.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace app
