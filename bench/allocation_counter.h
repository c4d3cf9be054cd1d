#pragma once

#include <cstddef>

namespace bench {

/// Heap allocations made by the whole program so far (every benchmark links the counting operator new).
size_t AllocationCount();

}  // namespace bench
