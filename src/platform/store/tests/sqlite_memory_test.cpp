// SQLite's memory comes from the store's pool: once warm, a frame's commit takes nothing from the heap.
// The allocator can only be replaced before SQLite starts, so this suite runs in a process of its own
// (ctest runs each suite alone) and skips when something started SQLite first.

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/store/sqlite_memory.h"
#include "platform/store/sqlite_store.h"
#include "store_test_support.h"

namespace platform {
namespace {

sqlite3_mem_methods gHeap{};
std::atomic<int> gHeapAllocations = 0;

void* CountedMalloc(int size) {
    ++gHeapAllocations;
    return gHeap.xMalloc(size);
}

void* CountedRealloc(void* memory, int size) {
    ++gHeapAllocations;
    return gHeap.xRealloc(memory, size);
}

void PlayFrame(SqliteStore& store, int32_t frame) {
    store.SetInt("money", 1'000'000 - frame);
    store.SetInt("Sandbox_A_interactor_money", 5000 - frame % 5000);
    store.SetString("containers/rack1/products",
                    fmt::format("[{{\"oil\":{}}},{{\"fuel\":{}}}]", frame, 2 * frame));
    store.Commit();
}

TEST(SqliteMemoryPool, ASteadyCommitTakesNothingFromTheHeap) {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gHeap) != SQLITE_OK) {
        GTEST_SKIP() << "SQLite started before this test; run the suite on its own";
    }
    sqlite3_mem_methods counted = gHeap;
    counted.xMalloc = CountedMalloc;
    counted.xRealloc = CountedRealloc;
    ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_MALLOC, &counted), SQLITE_OK);
    ASSERT_TRUE(InstallSqliteMemoryPool());

    testing::TempDir dir;
    auto store = SqliteStore::Open(dir / "prefs.db");
    int32_t frame = 0;
    for (; frame < 200; ++frame) {
        PlayFrame(*store, frame);
    }
    const int warm = gHeapAllocations;
    EXPECT_GT(warm, 0) << "the counter saw none of SQLite's allocations";
    for (; frame < 400; ++frame) {
        PlayFrame(*store, frame);
    }
    EXPECT_EQ(gHeapAllocations - warm, 0);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(dir / "prefs.db")->GetInt("money"), 1'000'000 - 399);
}

}  // namespace
}  // namespace platform
