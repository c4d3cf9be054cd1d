#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

namespace app {

/// A file a run writes (--events, --log, --report). It is written under a temporary name beside its
/// target and renamed over it only by Close(), so a run refused or stopped on the way leaves whatever the
/// path held before untouched. A path that is not a regular file (a terminal, a pipe) is written directly.
class OutputFile {
public:
    OutputFile() = default;
    /// Removes the temporary file of an output that was never closed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Starts writing `path` (nothing when none); false, with a message naming the path, when it cannot be
    /// written.
    bool Open(const std::optional<std::filesystem::path>& path, std::ostream& err);
    /// True between a successful Open() and Close().
    bool IsOpen() const { return mStream.is_open(); }
    /// Where to write.
    std::ofstream& Stream() { return mStream; }
    /// Flushes and puts the file in place; false (with a message) when some write or the rename failed.
    bool Close(std::ostream& err);

private:
    void Discard();

    std::filesystem::path mTarget;
    /// Empty when writing the target directly.
    std::filesystem::path mTemporary;
    std::ofstream mStream;
};

}  // namespace app
