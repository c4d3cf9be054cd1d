/*
 * Runs coroutines as tasks in reusable slots, each advanced from one wait to the next. Start or a
 * phase function calls Resume, the routine runs until an awaiter calls SuspendRunning, and that
 * records the wait and queues the task in mWaiting. The phase functions walk this list in order
 * and resume what is due; End retires a slot and wakes the tasks awaiting it. Routine code can
 * re-enter the scheduler at almost any step, so tasks are addressed by index and generation, and
 * references into mTasks are not kept across a resume.
 */
#include "platform/scene/routines/routine.h"

#include <algorithm>
#include <array>
#include <new>

#include <fmt/format.h>

#include "platform/core/block_cache.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
// Lies outside the WaitKind values. End gives it to tasks whose awaited routine has ended, and
// Ready then accepts them without further tests.
constexpr int kWaitReady = 100;

}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    return BlockCache::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, size_t size) noexcept {
    BlockCache::Release(frame, size);
}

// One slot of the task list, reused after its routine ends. The generation changes at both Start
// and End: a first routine runs as 1, ending makes it 2, and the next one in the slot runs as 3,
// so a handle holding 1 never matches the newcomer.
struct RoutineScheduler::Task {
    uint32_t generation = 0;
    bool alive = false;
    bool running = false;
    bool stopRequested = false;
    // Raw on purpose: the world ends every routine of a runner before it deletes the runner.
    const Component* runner = nullptr;
    // Owns the outermost frame. `innermost` only points to the frame to resume, which is a nested
    // routine's while one is being awaited.
    Routine top;
    Routine::Handle innermost;
    int kind = detail::kWaitNextFrame;
    double amount = 0;
    double start = 0;
    uint64_t frame = 0;
    FramePhase phase = FramePhase::Idle;
    uint64_t physicsStep = 0;
    std::function<bool()> condition;
    uint32_t awaitedIndex = 0;
    uint32_t awaitedGeneration = 0;
    // Sequence of the task's live entry in the waiting list; 0 while it is not waiting.
    uint64_t sequence = 0;
};

// When a nested routine ends, control passes straight to the parent that awaited it, within the
// same step. A top-level routine has no continuation, so the no-op handle returns control to
// Resume, which finds the frame done and still there to read its exception.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    if (promise.continuation) {
        promise.scheduler->SetInnermost(promise.continuation);
        return promise.continuation;
    }
    return std::noop_coroutine();
}

// The child joins the parent's task instead of getting its own. It needs the scheduler in its own
// promise because its waits look it up there.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    child.promise().scheduler = scheduler;
    child.promise().continuation = parent;
    scheduler->SetInnermost(child);
    return child;
}

bool RoutineHandle::IsRunning() const {
    return mScheduler && mScheduler->IsRunning(mIndex, mGeneration);
}

void RoutineHandle::Stop() {
    if (mScheduler)
        mScheduler->Stop(mIndex, mGeneration);
}

// An empty handle or a routine that has already ended causes no wait.
bool RoutineHandle::Awaiter::await_ready() const noexcept {
    return !scheduler || !scheduler->IsRunning(index, generation);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiter) noexcept {
    waiter.promise().scheduler->SuspendRunning(waiter, detail::kWaitRoutine, 0, {}, index, generation);
}

RoutineScheduler::RoutineScheduler(const Clock& clock, Log& log) : mClock(clock), mLog(log) {}

RoutineScheduler::~RoutineScheduler() {
    EndAll();
}

// The size is read again on each turn, so slots added during a pass are visited too. End ignores
// slots that are not alive.
void RoutineScheduler::EndAll() {
    // Ending a routine may start another (a destructor's doing): repeat until none is left.
    while (mLive > 0) {
        for (uint32_t i = 0; i < mTasks.size(); ++i)
            End(i);
    }
    mWaiting.clear();
}

// The first step runs before this returns, so the handle may already read as not running. An empty
// or finished routine yields an empty handle.
RoutineHandle RoutineScheduler::Start(Component& runner, Routine routine) {
    if (!routine.Valid() || routine.mHandle.done())
        return {};
    uint32_t index;
    if (!mFreeTasks.empty()) {
        index = mFreeTasks.back();
        mFreeTasks.pop_back();
    } else {
        index = static_cast<uint32_t>(mTasks.size());
        mTasks.emplace_back();
    }
    Task& task = mTasks[index];
    // Zero is skipped on wrap-around, so no started task has generation 0.
    if (++task.generation == 0)
        task.generation = 1;
    task.alive = true;
    task.running = false;
    task.stopRequested = false;
    task.runner = &runner;
    task.top = std::move(routine);
    task.top.mHandle.promise().scheduler = this;
    task.innermost = task.top.mHandle;
    task.sequence = 0;
    ++mLive;
    // Built before Resume, because the first step may grow the list, which invalidates `task`, or
    // end the routine and change its generation.
    const RoutineHandle handle(this, index, task.generation);
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(uint32_t index, uint32_t generation) const {
    return index < mTasks.size() && mTasks[index].alive && mTasks[index].generation == generation;
}

void RoutineScheduler::Stop(uint32_t index, uint32_t generation) {
    if (!IsRunning(index, generation))
        return;
    Task& task = mTasks[index];
    // Also true for a routine that is in the middle of starting another one, not just for the one
    // on top of the running stack.
    if (task.running) {
        // Its frame is executing: it ends at its next wait, never while it runs.
        task.stopRequested = true;
        return;
    }
    End(index);
}

// Matches are collected first, since ending a routine runs destructors that may start or stop
// others. The saved generation keeps Stop from hitting a new routine in a reused slot.
void RoutineScheduler::StopAll(const Component& runner) {
    std::vector<std::pair<uint32_t, uint32_t>> matching;
    for (uint32_t i = 0; i < mTasks.size(); ++i) {
        if (mTasks[i].alive && mTasks[i].runner == &runner)
            matching.emplace_back(i, mTasks[i].generation);
    }
    for (auto [index, generation] : matching)
        Stop(index, generation);
}

void RoutineScheduler::StopInactiveRunners() {
    std::vector<std::pair<uint32_t, uint32_t>> matching;
    for (uint32_t i = 0; i < mTasks.size(); ++i) {
        const Task& task = mTasks[i];
        // The runner is null for a routine that outlives its destroyed runner until its current
        // step ends.
        if (task.alive && task.runner && !task.runner->GetGameObject().ActiveInHierarchy()) {
            matching.emplace_back(i, task.generation);
        }
    }
    for (auto [index, generation] : matching)
        Stop(index, generation);
}

// The list must be sorted by pointer value for the binary search.
void RoutineScheduler::StopDestroyedRunners(const std::vector<const Component*>& sortedRunners) {
    std::vector<std::pair<uint32_t, uint32_t>> matching;
    for (uint32_t i = 0; i < mTasks.size(); ++i) {
        const Task& task = mTasks[i];
        if (task.alive && std::binary_search(sortedRunners.begin(), sortedRunners.end(), task.runner)) {
            matching.emplace_back(i, task.generation);
        }
    }
    for (auto [index, generation] : matching) {
        if (!IsRunning(index, generation))
            continue;
        // A routine that destroyed its own runner finishes its step first, like any self-stop.
        mTasks[index].runner = nullptr;
        Stop(index, generation);
    }
}

RoutineScheduler::Task* RoutineScheduler::Running() {
    return mRunningStack.empty() ? nullptr : &mTasks[mRunningStack.back()];
}

void RoutineScheduler::SetInnermost(Routine::Handle innermost) {
    if (Task* task = Running())
        task->innermost = innermost;
}

// Called while the routine is still marked running; Resume clears that mark once control comes
// back. The moment of suspension is saved as time, frame, phase and physics step, so each phase
// function can tell old waits from ones begun during its own pass.
void RoutineScheduler::SuspendRunning(Routine::Handle innermost, int kind, double amount,
                                      std::function<bool()> condition, uint32_t awaitedIndex,
                                      uint32_t awaitedGeneration) {
    Task* task = Running();
    if (!task)
        return;
    task->innermost = innermost;
    task->kind = kind;
    task->amount = amount;
    // Must be the same clock that Ready subtracts from for this kind.
    task->start = kind == detail::kWaitRealSeconds ? mClock.UnscaledTime() : mClock.Time();
    task->frame = mClock.FrameCount();
    task->phase = mPhase;
    task->physicsStep = mPhysicsSteps;
    task->condition = std::move(condition);
    task->awaitedIndex = awaitedIndex;
    task->awaitedGeneration = awaitedGeneration;
    Enqueue(mRunningStack.back());
}

// The new sequence number makes any earlier entry of the task stale, so entries need not be
// searched for and removed.
void RoutineScheduler::Enqueue(uint32_t index) {
    mTasks[index].sequence = ++mSequence;
    mWaiting.push_back({index, mSequence});
}

void RoutineScheduler::Resume(uint32_t index) {
    {
        Task& task = mTasks[index];
        task.running = true;
        // Turns the entry that led here stale, so the task cannot be resumed twice for one wait.
        task.sequence = 0;
        task.condition = nullptr;
    }
    // A stack, because a routine can start another inside its own step; the awaiters act on the
    // top one.
    mRunningStack.push_back(index);
    // The task list may grow while the routine runs (it can start others): re-fetch afterwards.
    Routine::Handle innermost = mTasks[index].innermost;
    innermost.resume();
    mRunningStack.pop_back();
    Task& task = mTasks[index];
    task.running = false;
    if (task.top.mHandle.done()) {
        // An exception in a nested routine is rethrown in its parent, so only one that no routine
        // in the chain caught arrives here. It is logged and goes no further.
        if (auto exception = task.top.mHandle.promise().exception) {
            try {
                std::rethrow_exception(exception);
            } catch (const std::exception& error) {
                mLog.Error(fmt::format("[ROUTINE] a routine ended with an error: {}", error.what()));
            } catch (...) {
                mLog.Error("[ROUTINE] a routine ended with an unknown error");
            }
        }
        End(index);
    } else if (task.stopRequested) {
        End(index);
    }
}

// The slot is marked dead and its generation advanced first, so handles already read as not
// running when waiters are queued and destructors run.
void RoutineScheduler::End(uint32_t index) {
    Task& task = mTasks[index];
    if (!task.alive)
        return;
    const uint32_t endedGeneration = task.generation;
    task.alive = false;
    task.sequence = 0;
    task.runner = nullptr;
    task.condition = nullptr;
    if (++task.generation == 0)
        task.generation = 1;
    --mLive;
    // Held in a local, so the slot can be reused while the frame's destructors run.
    Routine frame = std::move(task.top);
    mFreeTasks.push_back(index);

    // Waiters resume right after, in the order they began waiting.
    const size_t waitingCount = mWaiting.size();
    for (size_t i = 0; i < waitingCount; ++i) {
        // Copied, because Enqueue appends to this list and may move its storage. The count taken
        // above leaves those appended entries out of the walk.
        const Waiting entry = mWaiting[i];
        Task& waiter = mTasks[entry.index];
        if (waiter.alive && waiter.sequence == entry.sequence && waiter.kind == detail::kWaitRoutine &&
            waiter.awaitedIndex == index && waiter.awaitedGeneration == endedGeneration) {
            waiter.kind = kWaitReady;
            Enqueue(entry.index);
        }
    }
    // `frame` dies here: its locals' destructors may start or stop other routines, which is safe now.
}

bool RoutineScheduler::Ready(const Task& task) const {
    const uint64_t frame = mClock.FrameCount();
    switch (task.kind) {
        case detail::kWaitSeconds:
            return frame > task.frame && TimeReached(mClock.Time() - task.start, task.amount);
        case detail::kWaitRealSeconds:
            return frame > task.frame && TimeReached(mClock.UnscaledTime() - task.start, task.amount);
        case detail::kWaitNextFrame:
            return frame > task.frame;
        case detail::kWaitRoutine:
            return !IsRunning(task.awaitedIndex, task.awaitedGeneration);
        case kWaitReady:
            return true;
        default:
            return false;
    }
}

void RoutineScheduler::RunRoutinePhase() {
    // Entries appended while this runs (routines that resumed and wait again, waiters of routines that
    // just ended) are visited in the same pass, in order.
    for (size_t i = 0; i < mWaiting.size(); ++i) {
        const Waiting entry = mWaiting[i];
        Task& task = mTasks[entry.index];
        if (!task.alive || task.sequence != entry.sequence)
            continue;
        bool ready;
        if (task.kind == detail::kWaitUntil) {
            // The condition may start or stop routines: copy it out first.
            std::function<bool()> condition = task.condition;
            ready = !condition || condition();
            // The condition may have stopped this task or grown the list, so `task` is no longer
            // used and the entry is checked again.
            const Task& after = mTasks[entry.index];
            if (!after.alive || after.sequence != entry.sequence)
                continue;
        } else {
            ready = Ready(task);
        }
        if (ready)
            Resume(entry.index);
    }
    // Stale entries are removed only after the walk, so positions do not shift under the loop.
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const uint64_t frame = mClock.FrameCount();
    for (size_t i = 0; i < mWaiting.size(); ++i) {
        const Waiting entry = mWaiting[i];
        const Task& task = mTasks[entry.index];
        if (!task.alive || task.sequence != entry.sequence || task.kind != detail::kWaitEndOfFrame)
            continue;
        // A wait begun during this phase belongs to the next frame's end.
        if (task.frame < frame || task.phase < FramePhase::EndOfFrame)
            Resume(entry.index);
    }
    Compact();
}

void RoutineScheduler::RunAfterPhysicsStep() {
    // Counted before the walk: a wait begun at count 4 sees 5 and resumes. If it waits again in
    // this pass it records 5 and stays until the next step.
    ++mPhysicsSteps;
    for (size_t i = 0; i < mWaiting.size(); ++i) {
        const Waiting entry = mWaiting[i];
        const Task& task = mTasks[entry.index];
        if (!task.alive || task.sequence != entry.sequence || task.kind != detail::kWaitPhysics)
            continue;
        if (task.physicsStep < mPhysicsSteps)
            Resume(entry.index);
    }
    Compact();
}

// Keeps the remaining entries in order, which is the order routines resume in.
void RoutineScheduler::Compact() {
    std::erase_if(mWaiting, [this](const Waiting& entry) {
        const Task& task = mTasks[entry.index];
        return !task.alive || task.sequence != entry.sequence;
    });
}

}  // namespace platform
