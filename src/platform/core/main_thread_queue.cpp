#include "platform/core/main_thread_queue.h"

#include <utility>

namespace platform {

void MainThreadQueue::Post(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    const std::lock_guard lock(mMutex);
    mPending.push_back(std::move(callback));
}

std::size_t MainThreadQueue::Drain() {
    // A nested Drain would run callbacks posted during the outer one, breaking the one-batch-per-Drain rule.
    if (mDraining) {
        return 0;
    }
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(mMutex);
        batch.swap(mPending);
    }
    // Run outside the lock so a callback (or another thread) can Post without deadlocking.
    mDraining = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mDraining};
    for (std::function<void()>& callback : batch) {
        callback();
    }
    return batch.size();
}

}  // namespace platform
