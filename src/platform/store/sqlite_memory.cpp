#include "platform/store/sqlite_memory.h"

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Blocks of 16 bytes to 1 MiB in powers of two: every statement, cursor, record and page buffer of a
// commit, and a checkpoint's index of the log. Larger requests go to the heap each time.
constexpr int kClasses = 17;
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kLargest = kSmallest << (kClasses - 1);
constexpr uint32_t kUnpooled = kClasses;

// In front of every block: its class and the size it can hold. SQLite's own allocator gives 8-byte aligned
// memory, which is what SQLite needs; the header keeps the payload so.
struct Header {
    uint32_t sizeClass;
    uint32_t reserved;
    uint64_t capacity;
};
static_assert(sizeof(Header) == 16 && alignof(Header) == 8);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    sqlite3_mem_methods heap{};
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
};

// The pool outlives every connection: it is SQLite's for the rest of the process.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

int ClassOf(std::size_t size) {
    int sizeClass = 0;
    for (std::size_t capacity = kSmallest; capacity < size; capacity <<= 1) {
        ++sizeClass;
    }
    return sizeClass;
}

Header* HeaderOf(void* payload) {
    return static_cast<Header*>(payload) - 1;
}

void* PoolMalloc(int requested) {
    Pool& pool = ThePool();
    const std::size_t size = requested > 0 ? static_cast<std::size_t>(requested) : 1;
    if (size > kLargest) {
        auto* header = static_cast<Header*>(pool.heap.xMalloc(static_cast<int>(sizeof(Header) + size)));
        if (!header) {
            return nullptr;
        }
        *header = Header{kUnpooled, 0, size};
        return header + 1;
    }
    const int sizeClass = ClassOf(size);
    {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.free[sizeClass]) {
            pool.free[sizeClass] = block->next;
            return block;
        }
    }
    const std::size_t capacity = kSmallest << sizeClass;
    auto* header = static_cast<Header*>(pool.heap.xMalloc(static_cast<int>(sizeof(Header) + capacity)));
    if (!header) {
        return nullptr;
    }
    *header = Header{static_cast<uint32_t>(sizeClass), 0, capacity};
    return header + 1;
}

void PoolFree(void* payload) {
    if (!payload) {
        return;
    }
    Pool& pool = ThePool();
    Header* header = HeaderOf(payload);
    if (header->sizeClass == kUnpooled) {
        pool.heap.xFree(header);
        return;
    }
    std::lock_guard lock(pool.mutex);
    auto* block = static_cast<FreeBlock*>(payload);
    block->next = pool.free[header->sizeClass];
    pool.free[header->sizeClass] = block;
}

int PoolSize(void* payload) {
    return payload ? static_cast<int>(HeaderOf(payload)->capacity) : 0;
}

void* PoolRealloc(void* payload, int requested) {
    if (!payload) {
        return PoolMalloc(requested);
    }
    const std::size_t capacity = HeaderOf(payload)->capacity;
    if (requested > 0 && static_cast<std::size_t>(requested) <= capacity) {
        return payload;
    }
    void* grown = PoolMalloc(requested);
    if (grown) {
        std::memcpy(grown, payload, capacity);
        PoolFree(payload);
    }
    return grown;
}

int PoolRoundup(int requested) {
    const std::size_t size = requested > 0 ? static_cast<std::size_t>(requested) : 1;
    if (size > kLargest) {
        return static_cast<int>((size + 7) & ~std::size_t{7});
    }
    return static_cast<int>(kSmallest << ClassOf(size));
}

int PoolInit(void*) {
    Pool& pool = ThePool();
    return pool.heap.xInit ? pool.heap.xInit(pool.heap.pAppData) : SQLITE_OK;
}

void PoolShutdown(void*) {
    Pool& pool = ThePool();
    if (pool.heap.xShutdown) {
        pool.heap.xShutdown(pool.heap.pAppData);
    }
}

bool Install() {
    Pool& pool = ThePool();
    // Fails once SQLite has started: its allocator then stays the heap's.
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &pool.heap) != SQLITE_OK) {
        return false;
    }
    sqlite3_mem_methods methods{PoolMalloc,  PoolFree, PoolRealloc,  PoolSize,
                                PoolRoundup, PoolInit, PoolShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

}  // namespace

bool InstallSqliteMemoryPool() {
    static const bool installed = Install();
    return installed;
}

}  // namespace platform
