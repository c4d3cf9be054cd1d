#pragma once

#include <cstddef>
#include <limits>
#include <new>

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

/// An allocator for standard containers whose storage comes from the block cache: the short lists every
/// scene object carries (its components, its children) then make no heap block once objects of their
/// shape have come and gone before.
template <class T>
struct BlockAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "blocks are aligned for ordinary types only");
    using value_type = T;

    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(BlockCache::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { BlockCache::Release(block, count * sizeof(T)); }

    template <class U>
    friend bool operator==(const BlockAllocator&, const BlockAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace platform
