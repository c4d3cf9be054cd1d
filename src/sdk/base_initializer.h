#pragma once

#include <vector>

#include "platform/core/signal.h"
#include "platform/scene/component.h"
#include "sdk/sdk_interfaces.h"

/// One SDK module: the core starts it once every module it depends on has finished. A module's own work
/// ends, now or later, in FinalizeInit.
class BaseInitializer : public platform::Component {
public:
    /// The module's key; unique among the core's modules.
    virtual TarnModuleKey ModuleKey() const = 0;
    /// The keys of the modules that must finish first.
    virtual std::vector<TarnModuleKey> ModuleDependencies() const = 0;

    /// Raised by FinalizeInit, on the main thread, with the module itself. Handlers may unsubscribe.
    platform::Signal<BaseInitializer&> ModuleInitialized;

    InitStatus Status() const { return mStatus; }
    bool Finalized() const { return mStatus == InitStatus::Finished; }
    /// Starts the module once: false, doing nothing, unless it has not started yet.
    bool StartInit();
    /// Marks the module finished and tells its listeners. From another thread (an outside service's) the
    /// completion is posted to the main thread and handled in its next frame; calling it again, or before
    /// StartInit, does nothing.
    void FinalizeInit();

protected:
    /// The module's own start work; runs inside StartInit with the status already Pending.
    virtual void InitStep() = 0;

private:
    void FinishOnMainThread();

    InitStatus mStatus = InitStatus::NotStarted;
};
