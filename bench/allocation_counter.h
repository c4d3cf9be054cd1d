#pragma once

#include <cstddef>

namespace bench {

/// Heap allocations made by the whole program so far (every benchmark links the counting operator new;
/// those linking sqlite_allocation_counter count SQLite's own allocations too).
size_t AllocationCount();

/// Counts one allocation made outside operator new.
void CountAllocation();

}  // namespace bench
