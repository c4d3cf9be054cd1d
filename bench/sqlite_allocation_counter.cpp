// Counts SQLite's heap allocations with everyone else's: its memory functions are wrapped before SQLite
// starts, so an allocation-free frame means none in the store's commit either.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "allocation_counter.h"

namespace {

sqlite3_mem_methods gSqliteMemory{};

void* CountedMalloc(int size) {
    bench::CountAllocation();
    return gSqliteMemory.xMalloc(size);
}

void* CountedRealloc(void* memory, int size) {
    bench::CountAllocation();
    return gSqliteMemory.xRealloc(memory, size);
}

// Runs before main, so before anything can start SQLite.
const bool gInstalled = [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gSqliteMemory) != SQLITE_OK) {
        std::fputs("bench: SQLite's memory functions cannot be read\n", stderr);
        std::abort();
    }
    sqlite3_mem_methods counted = gSqliteMemory;
    counted.xMalloc = CountedMalloc;
    counted.xRealloc = CountedRealloc;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) != SQLITE_OK) {
        std::fputs("bench: SQLite's allocations cannot be counted (it started before the benchmark)\n",
                   stderr);
        std::abort();
    }
    return true;
}();

}  // namespace
