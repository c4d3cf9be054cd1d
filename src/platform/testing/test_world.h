#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/process.h"
#include "platform/store/memory_store.h"

namespace platform::testing {

/// A headless game process on the virtual clock, for tests. Restarts are two TestWorlds in a row over
/// one MemoryStore: the second sees what the first committed, with no save step.
class TestWorld {
public:
    explicit TestWorld(uint64_t seed = 1);
    /// Over a store that outlives this world (restart tests).
    explicit TestWorld(MemoryStore& store, uint64_t seed = 1);
    ~TestWorld();

    Process& GetProcess() { return *mProcess; }
    World& GetWorld() { return mProcess->GetWorld(); }
    Log& GetLog() { return mProcess->GetLog(); }
    MemoryStore& Store() { return *mStore; }
    double FrameSeconds() const { return mFrameSeconds; }
    void SetFrameSeconds(double seconds) { mFrameSeconds = seconds; }

    /// Runs `count` frames of the frame length (1/60 s unless set).
    void RunFrames(int count);
    /// Runs frames until `seconds` of unscaled time have passed (rounded to whole frames).
    void RunFor(double seconds);
    /// Runs frames until the condition holds, checked after each frame; false after `timeoutSeconds`.
    bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds);

    /// A key going down during the next frame.
    void PressKey(std::string key);
    void SetJoystick(float x, float y);
    /// The player leaving the app: focus lost, then paused.
    void LeaveApp();
    /// The player coming back: resumed, then focus gained.
    void ReturnToApp();

    /// True when some log line contains `text`.
    bool LogContains(std::string_view text) const;
    /// Number of log lines containing `text`.
    size_t LogCount(std::string_view text) const;

private:
    std::unique_ptr<MemoryStore> mOwnedStore;
    MemoryStore* mStore;
    std::unique_ptr<Process> mProcess;
    double mFrameSeconds = 1.0 / 60.0;
};

/// The process of the TestWorld alive now, for tests of entry points that take a process when the test has
/// no handier name for it. Asserts when no TestWorld is alive.
Process& RunningProcess();

}  // namespace platform::testing
