#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Hands work from any thread to the main thread: Post from anywhere, Drain once a frame on the main thread.
class MainThreadQueue {
public:
    /// Queues a callback to run on the main thread at the next Drain; thread-safe. Empty callbacks are
    /// ignored.
    void Post(std::function<void()> callback);
    /// Runs, in post order, every callback posted before this call began; ones posted while it runs (from a
    /// callback or another thread) wait for the next Drain. Main thread only; a Drain from inside a callback
    /// does nothing and returns 0. Returns how many callbacks ran.
    std::size_t Drain();

private:
    std::mutex mMutex;
    std::vector<std::function<void()>> mPending;  // guarded by mMutex
    bool mDraining = false;                       // main thread only
};

}  // namespace platform
