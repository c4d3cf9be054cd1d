#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fmt/core.h>

namespace bench {

/// A folder of its own for a benchmark's files, removed at the end: $OILPORT_BENCH_DIR when set (to measure
/// a particular disk), else the temp folder.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& label = "store") {
        const char* root = std::getenv("OILPORT_BENCH_DIR");
        mPath = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
                fmt::format("oilport-{}-bench-{}", label, getpid());
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const char* name) const { return mPath / name; }

private:
    std::filesystem::path mPath;
};

}  // namespace bench
