#pragma once

#include "platform/store/batching_store.h"

namespace platform {

/// A store held in memory for tests. Handing one object from one game to the next simulates a restart;
/// it keeps the committed state apart from the writes since the last commit, as the file does.
class MemoryStore final : public BatchingStore {
public:
    MemoryStore() = default;

    /// Simulates the process being killed mid-frame: the writes since the last commit are lost and reads
    /// show the committed state.
    void DiscardUncommitted();

protected:
    bool WriteBatch(const PendingChanges& batch) override;

private:
    PrefMap mCommitted;
};

}  // namespace platform
