/*
 * Checks through addresses and the cached-block count that a released block is handed out again
 * within its size class and that the cache stays bounded. The count is shared static state, so the
 * tests compare it before and after a step or against an upper limit instead of expecting a fixed
 * number. The last test reaches the same storage through a standard vector.
 */
#include "platform/core/block_cache.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(BlockCache, BlocksAreSharedWithinASizeClassAndLargeOnesBypassTheCache) {
    struct Case {
        size_t first;
        size_t second;
        bool reused;
    };
    const Case cases[] = {
        {100, 100, true},
        {65, 128, true},
        {64, 65, false},
        {BlockCache::kGranule * BlockCache::kClasses + 1, BlockCache::kGranule * BlockCache::kClasses + 1,
         false},
    };
    // Taking the first block before reading the count makes its release the one change measured.
    // For {65, 128} the count rises by one and the second request gets the same address; for {64,
    // 65} it rises too, but the second request belongs to another class.
    for (const Case& c : cases) {
        void* block = BlockCache::Allocate(c.first);
        const size_t cached = BlockCache::CachedCount();
        BlockCache::Release(block, c.first);
        const bool kept = BlockCache::CachedCount() == cached + 1;
        EXPECT_EQ(kept, c.first <= BlockCache::kGranule * BlockCache::kClasses) << c.first;
        void* next = BlockCache::Allocate(c.second);
        // The `kept` term matters for the oversized case: the general heap may return the same
        // address by itself, which is not a cache hit.
        EXPECT_EQ(next == block && kept, c.reused) << c.first << " then " << c.second;
        BlockCache::Release(next, c.second);
    }
}

TEST(BlockCache, TheCacheKeepsABoundedNumberOfBlocks) {
    std::vector<void*> blocks;
    // These blocks are held together, so their addresses differ and the releases offer the class
    // eight more than it may keep.
    for (size_t i = 0; i < BlockCache::kKeptPerClass + 8; ++i)
        blocks.push_back(BlockCache::Allocate(200));
    for (void* block : blocks)
        BlockCache::Release(block, 200);
    size_t reused = 0;
    std::vector<void*> again;
    for (size_t i = 0; i < blocks.size(); ++i) {
        again.push_back(BlockCache::Allocate(200));
        reused += std::find(blocks.begin(), blocks.end(), again.back()) != blocks.end() ? 1 : 0;
    }
    // A lower bound, because blocks beyond the limit may also come back at an old address from the
    // heap.
    EXPECT_GE(reused, BlockCache::kKeptPerClass);
    EXPECT_LE(BlockCache::CachedCount(), BlockCache::kKeptPerClass * BlockCache::kClasses);
    for (void* block : again)
        BlockCache::Release(block, 200);
}

TEST(BlockAllocator, AListFreedHandsItsStorageToTheNextListOfItsSize) {
    const void* storage = nullptr;
    {
        std::vector<int, BlockAllocator<int>> first(20, 7);
        storage = first.data();
    }
    // The first list is gone by now, so its address serves for comparison and must not be read
    // through.
    std::vector<int, BlockAllocator<int>> next;
    next.reserve(20);
    EXPECT_EQ(next.data(), storage);
    next.assign(20, 3);
    std::vector<int, BlockAllocator<int>> copy = next;
    EXPECT_EQ(copy, next);
    EXPECT_NE(copy.data(), next.data());
}

}  // namespace
}  // namespace platform
