/*
 * Asks the crash service to check its dependencies and, on success, hands the service's default
 * app to the game's analytics. The handle lives in Analytics, per process, so this component keeps
 * no state of its own. It is cleared before the check starts and set only in the answer's
 * callback, which may find the component gone.
 */
#include "sdk/crash_analytics_initializer.h"

#include <fmt/format.h>

#include "frame/analytics.h"
#include "platform/core/handle.h"
#include "platform/scene/process.h"
#include "platform/services/outside_services.h"

const std::optional<platform::CrashApp>& CrashAnalyticsInitializer::App(platform::Process& process) {
    return Analytics::CrashReportingApp(process);
}

void CrashAnalyticsInitializer::OnFirstEnable() {
    platform::Process* process = GetProcess();
    if (!process)
        return;
    // A reloaded scene starts the check again; until it answers the game's events skip the service.
    Analytics::SetCrashReportingApp(*process, std::nullopt);
    GetLog().Info("[TARN][CRASH] Initializing crash reporting and analytics.");
    process->Services().crash.CheckAndFixDependencies(
        [self = platform::Ref<CrashAnalyticsInitializer>(this)](platform::DependencyStatus status) {
            CrashAnalyticsInitializer* alive = self.Get();
            if (!alive)
                return;
            // The process is looked up again when the answer arrives, instead of keeping the
            // pointer from the time of the request.
            platform::Process* owner = alive->GetProcess();
            if (!owner)
                return;
            // Any other status leaves the handle empty, as cleared above, so analytics go on
            // skipping the service.
            if (status != platform::DependencyStatus::Available) {
                alive->GetLog().Error(
                    fmt::format("[TARN][CRASH] Could not resolve all crash reporting dependencies: {}",
                                platform::DependencyStatusName(status)));
                return;
            }
            platform::CrashReporting& crash = owner->Services().crash;
            Analytics::SetCrashReportingApp(*owner, crash.DefaultApp());
            // An unknown collection setting is logged as false.
            alive->GetLog().Info(
                fmt::format("[TARN][CRASH] Crash reporting and analytics initialized. Crash collection: {}",
                            crash.CollectionEnabled().value_or(false)));
        });
}
