#include "sdk/base_initializer.h"

#include "platform/core/handle.h"
#include "platform/scene/world.h"

bool BaseInitializer::StartInit() {
    if (mStatus != InitStatus::NotStarted)
        return false;
    mStatus = InitStatus::Pending;
    InitStep();
    return true;
}

void BaseInitializer::FinalizeInit() {
    platform::World* world = GetWorld();
    if (world && !world->OnMainThread()) {
        // The core's handler starts further modules (and may open a popup): that belongs on the main
        // thread. The module may be gone by the time the queue runs.
        world->MainThread().Post([module = platform::Ref<BaseInitializer>(this)] {
            if (BaseInitializer* alive = module.Get())
                alive->FinishOnMainThread();
        });
        return;
    }
    FinishOnMainThread();
}

void BaseInitializer::FinishOnMainThread() {
    // Only a pending module finishes, once: a second answer from a service changes nothing.
    if (mStatus != InitStatus::Pending)
        return;
    mStatus = InitStatus::Finished;
    ModuleInitialized.Emit(*this);
}
