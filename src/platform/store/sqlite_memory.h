#pragma once

namespace platform {

/// Serves SQLite's memory from blocks it has freed before, so that a steady commit reaches the heap not at
/// all: the SQLite the system ships is built without per-connection lookaside memory, and a commit would
/// otherwise allocate and free a dozen small blocks. SQLite's allocator is one per process and can only be
/// replaced before SQLite starts, so this is installed once, before the first store opens; when SQLite
/// already runs (another part of the process used it first) it stays as it is. Returns whether the pool is
/// in place.
bool InstallSqliteMemoryPool();

}  // namespace platform
