#pragma once

#include <optional>

#include "platform/scene/component.h"
#include "platform/services/crash_reporting.h"

/// Starts the crash-reporting and analytics service when first enabled. The game's analytics send to that
/// service only once the app handle is set here.
class CrashAnalyticsInitializer : public platform::Component {
public:
    /// The service's default app for `process`: empty from each first enable until an "available" answer.
    static const std::optional<platform::CrashApp>& App(platform::Process& process);

    void OnFirstEnable() override;
};
