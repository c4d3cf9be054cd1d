#include "platform/scene/process.h"

#include <cassert>

#include "platform/services/fake_services.h"
#include "platform/services/rewarded_outcome.h"

namespace platform {

namespace {
Process* gCurrent = nullptr;
// Distinct streams from one run seed, so that shuffles never shift the engine's sequence.
constexpr uint64_t kShuffleStream = 0x9E3779B97F4A7C15ull;
}  // namespace

Process::Process(PreferencesStore& store, uint64_t seed)
    : mStore(store), mSeed(seed), mRandom(seed), mShuffleRandom(seed ^ kShuffleStream) {
    assert(!gCurrent && "one process at a time");
    gCurrent = this;
    mWorld = std::make_unique<World>(*this, mLog);
    mServiceEvents.AttachClock(&mWorld->GetClock());
    mServices = std::make_unique<FakeServices>(FakeServiceContext{
        mServiceEvents, mLog, mRemote,
        [this]() -> ScriptedRewardedOutcomes& { return Statics<ScriptedRewardedOutcomes>(); },
        &mWorld->MainThread()});
    mWorld->SetBatchEndHandler([this] { mStore.Commit(); });
}

Process::~Process() {
    // The game's statics hold only checked handles, but may own objects that talk to the world: drop
    // them while it still exists, then the world, then commit what the last hooks wrote.
    mStatics.clear();
    mWorld.reset();
    // Answers still queued died with the world; nothing may post into it now.
    mServices->SetQueue(nullptr);
    mServiceEvents.AttachClock(nullptr);
    mStore.Commit();
    gCurrent = nullptr;
}

Process* Process::Current() {
    return gCurrent;
}

OutsideServices& Process::Services() {
    return mServices->Interfaces();
}

}  // namespace platform
