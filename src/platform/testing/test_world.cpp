/*
 * Steps a game process through virtual time for tests: running frames, running for a time and
 * waiting for a condition all come down to World::Tick with the current frame length. The process
 * is built over a store with fake services, and input and focus calls go straight to its world.
 * Log queries read the lines the process has gathered so far.
 */
#include "platform/testing/test_world.h"

#include <cassert>
#include <cmath>

#include "platform/core/time.h"
#include "platform/services/fake_services.h"
#include "platform/testing/hook_spy.h"

namespace platform::testing {

TestWorld::TestWorld(uint64_t seed)
    : mOwnedStore(std::make_unique<MemoryStore>()),
      mStore(mOwnedStore.get()),
      mProcess(std::make_unique<Process>(*mStore, FakeServices::Make, seed)) {
    HookSpy::RegisterType();
}

// mOwnedStore stays null here, so the caller's store outlives this world and a second one can open
// it.
TestWorld::TestWorld(MemoryStore& store, uint64_t seed)
    : mStore(&store), mProcess(std::make_unique<Process>(store, FakeServices::Make, seed)) {
    HookSpy::RegisterType();
}

TestWorld::~TestWorld() {
    mProcess.reset();
}

void TestWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        GetWorld().Tick(mFrameSeconds);
}

void TestWorld::RunFor(double seconds) {
    // Whole frames, with slack so that 1.0 s at 1/60 s is exactly 60 frames.
    const int frames = static_cast<int>(WholeFrames(seconds / mFrameSeconds));
    RunFrames(frames);
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    // The timeout is a frame budget: 2.0 s at 1/60 s allows 120 ticks. The condition is first
    // checked after a tick, so a zero timeout returns false without asking it.
    const int limit = static_cast<int>(WholeFrames(timeoutSeconds / mFrameSeconds));
    for (int i = 0; i < limit; ++i) {
        GetWorld().Tick(mFrameSeconds);
        if (condition())
            return true;
    }
    return false;
}

void TestWorld::PressKey(std::string key) {
    GetWorld().GetKeyboard().Press(std::move(key));
}

void TestWorld::SetJoystick(float x, float y) {
    GetWorld().GetJoystick().SetDirection(x, y);
}

void TestWorld::LeaveApp() {
    GetWorld().NotifyFocus(false);
    GetWorld().NotifyPause(true);
}

void TestWorld::ReturnToApp() {
    GetWorld().NotifyPause(false);
    GetWorld().NotifyFocus(true);
}

bool TestWorld::LogContains(std::string_view text) const {
    return LogCount(text) > 0;
}

size_t TestWorld::LogCount(std::string_view text) const {
    size_t count = 0;
    for (const LogLine& line : mProcess->GetLog().Lines()) {
        // A line counts once however often it holds the text.
        if (line.text.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

Process& RunningProcess() {
    Process* process = Process::Current();
    assert(process && "no TestWorld is alive");
    return *process;
}

}  // namespace platform::testing
