#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/time.h"
#include "platform/scene/frame_phase.h"

namespace platform {

class Clock;
class Component;
class Log;
class RoutineScheduler;

/// A routine: a step sequence that runs across frames on a runner component. Nothing runs until it is
/// started (`Component::StartRoutine`) or awaited by another routine, which runs it inline to its end.
/// Write them as member coroutines taking their parameters by value; capture nothing in lambda coroutines.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        /// Frames come from the per-thread cache of blocks in a few sizes (see BlockCache), so a routine
        /// started every frame allocates nothing once the cache has grown.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(mHandle); }

    /// Awaiting a routine runs it inside the awaiting one and resumes the awaiter when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().exception)
                std::rethrow_exception(child.promise().exception);
        }
    };
    NestedAwaiter operator co_await() const& noexcept { return {mHandle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : mHandle(handle) {}
    void Reset() {
        if (mHandle)
            mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

/// A started routine. Knows its scheduler; reads as not running once the routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    /// Stops the routine; does nothing once it has ended. Stopping the routine that is executing lets the
    /// current step run to its next wait, then ends it there.
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    /// Awaiting a handle resumes the awaiter when that routine ends, is stopped or loses its runner.
    struct Awaiter {
        RoutineScheduler* scheduler;
        uint32_t index;
        uint32_t generation;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle waiter) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {mScheduler, mIndex, mGeneration}; }

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* scheduler, uint32_t index, uint32_t generation)
        : mScheduler(scheduler), mIndex(index), mGeneration(generation) {}
    RoutineScheduler* mScheduler = nullptr;
    uint32_t mIndex = 0;
    uint32_t mGeneration = 0;
};

/// The waits a routine can `co_await`.
namespace wait {

/// Scaled seconds: resumes in the routine phase of the first later frame where the game time since
/// suspension reaches the duration (a zero or negative duration still waits one frame).
struct Seconds {
    double seconds;
};
/// Unscaled seconds: as Seconds, on real play time that time scale does not slow.
struct RealSeconds {
    double seconds;
};
/// The routine phase of the next frame.
struct NextFrame {};
/// The end-of-frame phase: of this frame when suspended before it, else of the next frame.
struct EndOfFrame {};
/// After the next physics step's contacts have been delivered.
struct PhysicsStep {};
/// Until the condition holds, tested in the routine phase every frame; no wait when it already holds.
/// Await a named one (`wait::Until ready{...}; co_await std::move(ready);`): GCC 12 destroys a temporary
/// that has a destructor twice when it is made inside the awaited expression, and the condition's
/// captures are freed twice with it.
struct Until {
    std::function<bool()> condition;
};

}  // namespace wait

/// Runs routines in the documented frame order. Owned by the world; one per world.
class RoutineScheduler {
public:
    RoutineScheduler(const Clock& clock, Log& log);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the first step at once, up to its first wait. The runner must be active (checked by the caller).
    RoutineHandle Start(Component& runner, Routine routine);
    void Stop(uint32_t index, uint32_t generation);
    bool IsRunning(uint32_t index, uint32_t generation) const;
    /// Stops every routine running on `runner` that exists now.
    void StopAll(const Component& runner);
    /// Stops every routine whose runner's object is no longer active in the hierarchy.
    void StopInactiveRunners();
    /// Ends every routine at once (the world shutting down).
    void EndAll();
    /// Stops every routine whose runner is about to be destroyed.
    void StopDestroyedRunners(const std::vector<const Component*>& sortedRunners);

    /// Frame entry points, called by the world in its phases.
    void SetPhase(FramePhase phase) { mPhase = phase; }
    FramePhase Phase() const { return mPhase; }
    void RunRoutinePhase();
    void RunEndOfFrame();
    void RunAfterPhysicsStep();

    size_t RunningCount() const { return mLive; }

    // Used by the awaiters.
    void SuspendRunning(Routine::Handle innermost, int kind, double amount, std::function<bool()> condition,
                        uint32_t awaitedIndex = 0, uint32_t awaitedGeneration = 0);
    void SetInnermost(Routine::Handle innermost);

private:
    struct Task;
    struct Waiting {
        uint32_t index;
        uint64_t sequence;
    };

    Task* Running();
    void Resume(uint32_t index);
    void End(uint32_t index);
    bool Ready(const Task& task) const;
    void Enqueue(uint32_t index);
    void Compact();

    const Clock& mClock;
    Log& mLog;
    std::vector<Task> mTasks;
    std::vector<uint32_t> mFreeTasks;
    std::vector<uint32_t> mRunningStack;
    std::vector<Waiting> mWaiting;
    uint64_t mSequence = 0;
    uint64_t mPhysicsSteps = 0;
    size_t mLive = 0;
    FramePhase mPhase = FramePhase::Idle;
};

namespace detail {
struct WaitAwaiter {
    int kind;
    double amount;
    std::function<bool()> condition;

    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle handle) noexcept {
        handle.promise().scheduler->SuspendRunning(handle, kind, amount, std::move(condition));
    }
    void await_resume() const noexcept {}
};
enum WaitKind : int {
    kWaitSeconds,
    kWaitRealSeconds,
    kWaitNextFrame,
    kWaitEndOfFrame,
    kWaitPhysics,
    kWaitUntil,
    kWaitRoutine
};
}  // namespace detail

namespace wait {
inline detail::WaitAwaiter operator co_await(Seconds w) {
    return {detail::kWaitSeconds, w.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(RealSeconds w) {
    return {detail::kWaitRealSeconds, w.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(NextFrame) {
    return {detail::kWaitNextFrame, 0, {}};
}
inline detail::WaitAwaiter operator co_await(EndOfFrame) {
    return {detail::kWaitEndOfFrame, 0, {}};
}
inline detail::WaitAwaiter operator co_await(PhysicsStep) {
    return {detail::kWaitPhysics, 0, {}};
}
inline detail::WaitAwaiter operator co_await(Until w) {
    return {detail::kWaitUntil, 0, std::move(w.condition)};
}
}  // namespace wait

}  // namespace platform
