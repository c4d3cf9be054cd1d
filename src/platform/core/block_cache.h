#pragma once

#include <cstddef>

namespace platform {

/// The memory of things made and ended again and again (routine frames, scene objects and components):
/// blocks rounded up to a size class, kept on a free list per class when their owner ends and handed to
/// the next of that class. Larger blocks go to the heap. One cache per thread, holding nothing but free
/// blocks, so it needs no owner and cannot be observed by game code; the blocks return to the heap when
/// the thread ends.
class BlockCache {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;
    /// Free blocks kept per class; more are returned to the heap.
    static constexpr std::size_t kKeptPerClass = 256;

    static void* Allocate(std::size_t size);
    /// `size` is the one the block was allocated with.
    static void Release(void* block, std::size_t size) noexcept;
    /// Free blocks the calling thread's cache holds now.
    static std::size_t CachedCount();
};

}  // namespace platform
