#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_context.h"
#include "platform/services/service_event.h"
#include "platform/store/preferences_store.h"

namespace platform {

class FakeServices;

namespace detail {
/// The next unused index of a process's statics; each type takes one, once, for the whole program.
size_t NextStaticsIndex();
template <class T>
size_t StaticsIndexOf() {
    static const size_t index = NextStaticsIndex();
    return index;
}
}  // namespace detail
struct OutsideServices;

/// One run of the game from launch to exit: the world, the log, the random generators and every piece
/// of process-wide state. Nothing of the game lives in C++ statics, so a restart is a new Process over
/// the same preferences store, and a test can run several in a row.
class Process {
public:
    /// `store` outlives the process (the next process of a restart opens the same one). `makeServices` is
    /// how the creator wires the outside services: headless runs pass `FakeServices::Make`, a front end its
    /// own bindings.
    Process(PreferencesStore& store, const ServiceFactory& makeServices, uint64_t seed = 1);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// The process running now; null between processes. Only app/'s top level and the test kit may ask:
    /// everything else reaches its process through its component (`Component::GetProcess()`) or world.
    static Process* Current();

    World& GetWorld() { return *mWorld; }
    Log& GetLog() { return mLog; }
    PreferencesStore& Prefs() { return mStore; }
    uint64_t Seed() const { return mSeed; }
    /// The engine's generator: spawn offsets, random angles, shake randomness.
    Random& GetRandom() { return mRandom; }
    /// The separate generator that list shuffles draw from.
    Random& ShuffleRandom() { return mShuffleRandom; }
    /// Every event delivered to an outside service during this process, in delivery order.
    ServiceEventLog& ServiceEvents() { return mServiceEvents; }
    /// The remote configuration values of this process (empty until fetched or loaded).
    RemoteConfig& Remote() { return mRemote; }
    /// The outside services (ads, analytics, attribution, crash reporting, review prompt) the game talks
    /// to; they answer through the world's main-thread queue.
    OutsideServices& Services();
    /// The scriptable fakes behind Services(), for tests and the command line; only for a process made
    /// with `FakeServices::Make` (asserts otherwise).
    FakeServices& ServiceFakes();

    /// Process-wide state of type T (a registry, a manager's static fields), made on first use and
    /// discarded with the process.
    template <class T>
    T& Statics() {
        // Found by a number each type draws once, not by hashing its type's name: per-frame code (the
        // game's lazy lookups) asks for these many times a frame.
        const size_t index = detail::StaticsIndexOf<T>();
        if (index >= mStatics.size())
            mStatics.resize(index + 1);
        auto& slot = mStatics[index];
        if (!slot)
            slot = std::shared_ptr<void>(new T(), [](void* value) { delete static_cast<T*>(value); });
        return *static_cast<T*>(slot.get());
    }

private:
    PreferencesStore& mStore;
    uint64_t mSeed;
    Log mLog;
    Random mRandom;
    Random mShuffleRandom;
    // Before the statics and the world: fakes may still record while they are torn down.
    ServiceEventLog mServiceEvents;
    RemoteConfig mRemote;
    // Before the statics and the world, whose teardown may still call them.
    std::unique_ptr<ServiceProvider> mServices;
    std::vector<std::shared_ptr<void>> mStatics;
    std::unique_ptr<World> mWorld;
};

}  // namespace platform
