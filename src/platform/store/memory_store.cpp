/*
 * Commits into a second map, from which discarding restores the visible values.
 */
#include "platform/store/memory_store.h"

namespace platform {

void MemoryStore::DiscardUncommitted() {
    Reset(mCommitted);
}

bool MemoryStore::WriteBatch(const PendingChanges& batch) {
    batch.ApplyTo(mCommitted);
    return true;
}

}  // namespace platform
