#include "platform/core/block_cache.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define OILPORT_POISON(address, size) __asan_poison_memory_region((address), (size))
#define OILPORT_UNPOISON(address, size) __asan_unpoison_memory_region((address), (size))
#else
#define OILPORT_POISON(address, size) ((void)(address), (void)(size))
#define OILPORT_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

// Class c holds blocks of (c + 1) granules.
size_t SizeClass(size_t size) {
    return (size + BlockCache::kGranule - 1) / BlockCache::kGranule - 1;
}

// Set once the thread's cache is gone: a block freed later (a routine or object held by something torn down
// after the thread's own objects) goes straight back to the heap.
thread_local bool cacheGone = false;

struct FreeBlocks {
    // Pointer lists rather than links through the blocks, so that a free block can stay poisoned whole
    // under the address sanitizer and a block used after its owner ended is reported.
    std::array<std::vector<void*>, BlockCache::kClasses> free;

    ~FreeBlocks() {
        cacheGone = true;
        for (size_t c = 0; c < free.size(); ++c) {
            for (void* block : free[c]) {
                OILPORT_UNPOISON(block, (c + 1) * BlockCache::kGranule);
                ::operator delete(block);
            }
        }
    }
};

FreeBlocks& Cache() {
    thread_local FreeBlocks cache;
    return cache;
}
}  // namespace

void* BlockCache::Allocate(size_t size) {
    const size_t c = SizeClass(size);
    if (c >= kClasses || cacheGone)
        return ::operator new(size);
    std::vector<void*>& blocks = Cache().free[c];
    if (blocks.empty())
        return ::operator new((c + 1) * kGranule);
    void* block = blocks.back();
    blocks.pop_back();
    OILPORT_UNPOISON(block, (c + 1) * kGranule);
    return block;
}

void BlockCache::Release(void* block, size_t size) noexcept {
    if (!block)
        return;
    const size_t c = SizeClass(size);
    if (c >= kClasses || cacheGone) {
        ::operator delete(block);
        return;
    }
    std::vector<void*>& blocks = Cache().free[c];
    if (blocks.size() >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    if (blocks.capacity() == blocks.size()) {
        // Growing the list may fail; the block then goes back to the heap instead.
        try {
            blocks.reserve(std::max<size_t>(16, blocks.capacity() * 2));
        } catch (...) {
            ::operator delete(block);
            return;
        }
    }
    OILPORT_POISON(block, (c + 1) * kGranule);
    blocks.push_back(block);
}

size_t BlockCache::CachedCount() {
    size_t count = 0;
    if (cacheGone)
        return count;
    for (const std::vector<void*>& blocks : Cache().free)
        count += blocks.size();
    return count;
}

}  // namespace platform
