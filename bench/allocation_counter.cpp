// Replaces the global allocation functions so benchmarks can report allocations per frame.
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> gAllocations{0};
}  // namespace

size_t bench::AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void bench::CountAllocation() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

// Kept out of line: inlined into callers, g++ sees malloc() and free() meet new and delete and warns of a
// mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
// Replaced too, so that under the address sanitizer (which supplies its own otherwise) a nothrow block, as
// std::stable_sort takes, is freed by the free() its allocation matches.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
__attribute__((noinline)) void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory) noexcept {
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
