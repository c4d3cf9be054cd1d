#pragma once

#include <vector>

#include "platform/scene/routines/routine.h"
#include "sdk/base_initializer.h"

/// A module whose key, dependencies and start time are authored: for demo scenes and tests of the start
/// order. It does no work of its own and logs nothing.
class ScriptedInitializer : public BaseInitializer {
public:
    TarnModuleKey moduleKey = TarnModuleKey::Custom;
    std::vector<TarnModuleKey> dependencies;
    /// Unscaled seconds from StartInit to FinalizeInit: 0 finishes inside StartInit, a negative value never.
    float finishDelay = 0.0f;

    TarnModuleKey ModuleKey() const override { return moduleKey; }
    std::vector<TarnModuleKey> ModuleDependencies() const override { return dependencies; }

protected:
    void InitStep() override;

private:
    platform::Routine FinishLaterCR(float seconds);
};
