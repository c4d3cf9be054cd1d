#include "platform/scene/process.h"

#include <atomic>
#include <cassert>

#include "platform/services/fake_services.h"
#include "platform/services/outside_services.h"
#include "platform/services/rewarded_outcome.h"

namespace platform {

namespace {
Process* gCurrent = nullptr;
// Distinct streams from one run seed, so that shuffles never shift the engine's sequence.
constexpr uint64_t kShuffleStream = 0x9E3779B97F4A7C15ull;
}  // namespace

Process::Process(PreferencesStore& store, const ServiceFactory& makeServices, uint64_t seed)
    : mStore(store), mSeed(seed), mRandom(seed), mShuffleRandom(seed ^ kShuffleStream) {
    assert(!gCurrent && "one process at a time");
    gCurrent = this;
    mWorld = std::make_unique<World>(*this, mLog);
    mServiceEvents.AttachClock(&mWorld->GetClock());
    const ServiceContext context{
        mServiceEvents, mLog, mRemote,
        [this]() -> ScriptedRewardedOutcomes& { return Statics<ScriptedRewardedOutcomes>(); },
        &mWorld->MainThread()};
    if (makeServices)
        mServices = makeServices(context);
    assert(mServices && "a process needs its outside services");
    // A creator that gave none still gets services that answer: the do-nothing fakes.
    if (!mServices)
        mServices = FakeServices::Make(context);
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

size_t detail::NextStaticsIndex() {
    // Types, not processes, draw indices: a program-wide count, like the types themselves.
    static std::atomic<size_t> next{0};
    return next++;
}

Process* Process::Current() {
    return gCurrent;
}

OutsideServices& Process::Services() {
    return mServices->Interfaces();
}

FakeServices& Process::ServiceFakes() {
    auto* fakes = dynamic_cast<FakeServices*>(mServices.get());
    assert(fakes && "this process was not made with the service fakes");
    return *fakes;
}

}  // namespace platform
