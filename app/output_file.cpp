/*
 * Manages one output from opening to its final place or its removal. Opening chooses between
 * writing straight into a special file and writing a temporary sibling. The temporary's path
 * doubles as state: while it is set there is a file to rename or remove, and both outcomes clear
 * it. Callers open, write, then close; destruction without a close drops the temporary.
 */
#include "app/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "app/file_status.h"

namespace app {

namespace {

/// Permission bits of a new file, as the user's umask would give them.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0644.
    return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::optional<std::filesystem::path>& path, std::ostream& err) {
    // The stream stays closed, which Close() later accepts as success.
    if (!path)
        return true;
    mTarget = *path;
    const FileStatus status = StatusOf(*path);
    if (status.state == FileStatus::State::Unreachable) {
        err << fmt::format("oilport: {}: cannot be written ({})\n", path->string(), status.reason);
        return false;
    }
    if (status.folder) {
        err << fmt::format("oilport: {}: is a folder, not a file\n", path->string());
        return false;
    }
    // A rename would replace a device or pipe instead of feeding it, so it is opened directly; the
    // temporary path stays empty and Close() skips the rename.
    if (status.state == FileStatus::State::Present && !status.regular) {
        mStream.open(*path, std::ios::binary | std::ios::trunc);
        if (!mStream)
            err << fmt::format("oilport: {}: cannot be written\n", path->string());
        return static_cast<bool>(mStream);
    }
    if (status.state == FileStatus::State::Present) {
        // A link keeps pointing where it did: the file it names is the one replaced.
        std::error_code error;
        if (auto resolved = std::filesystem::canonical(*path, error); !error)
            mTarget = std::move(resolved);
    }
    // The temporary sits in the target's own folder because a rename cannot cross file systems.
    std::string pattern =
        (mTarget.parent_path() / fmt::format(".{}.XXXXXX", mTarget.filename().string())).string();
    // mkstemp fills in the X's and creates the file for its owner only, so the mode is set
    // afterwards: the old file's if there was one, else the umask's.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        err << fmt::format("oilport: {}: cannot be written ({})\n", path->string(), std::strerror(errno));
        return false;
    }
    mTemporary = pattern;
    ::fchmod(descriptor, status.state == FileStatus::State::Present ? status.mode : NewFileMode());
    ::close(descriptor);
    mStream.open(mTemporary, std::ios::binary | std::ios::trunc);
    if (!mStream) {
        err << fmt::format("oilport: {}: cannot be written\n", path->string());
        Discard();
    }
    return static_cast<bool>(mStream);
}

bool OutputFile::Close(std::ostream& err) {
    if (!mStream.is_open())
        return true;
    mStream.close();
    // Closing flushes what is still buffered, and an earlier failed write leaves the stream failed
    // too, so this one test after the close catches both.
    if (!mStream) {
        err << fmt::format("oilport: {}: writing failed\n", mTarget.string());
        Discard();
        return false;
    }
    if (mTemporary.empty())
        return true;
    std::error_code error;
    std::filesystem::rename(mTemporary, mTarget, error);
    if (error) {
        err << fmt::format("oilport: {}: cannot be replaced ({})\n", mTarget.string(), error.message());
        Discard();
        return false;
    }
    // The name no longer exists after the rename; clearing it leaves the destructor nothing to
    // remove.
    mTemporary.clear();
    return true;
}

void OutputFile::Discard() {
    if (mStream.is_open())
        mStream.close();
    if (!mTemporary.empty()) {
        // Cleanup also runs from the destructor, so a failed removal is ignored rather than
        // thrown.
        std::error_code ignored;
        std::filesystem::remove(mTemporary, ignored);
        mTemporary.clear();
    }
}

}  // namespace app
