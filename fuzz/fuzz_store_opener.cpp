// A store file of arbitrary bytes: read-only reading and opening for play either accept it or refuse it by
// name; reading never changes a byte, and neither does a refusal.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_error.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("oilport-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.sqlite3";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;
    try {
        platform::SqliteStore::ReadValues(file);
    } catch (const platform::StoreError&) {
    }
    if (Read(file) != bytes)
        __builtin_trap();
    try {
        platform::SqliteStore::Open(file)->SetInt("money", 1);
    } catch (const platform::StoreError&) {
        // A refused file keeps every byte and gains nothing beside it.
        if (Read(file) != bytes)
            __builtin_trap();
        if (std::distance(std::filesystem::directory_iterator(folder), {}) != 1)
            __builtin_trap();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
