#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/answer_timing.h"
#include "platform/services/crash_reporting.h"
#include "platform/services/detail/answer_channel.h"
#include "platform/services/service_context.h"
#include "platform/services/service_event.h"

namespace platform {

/// How the fake crash-reporting service answers its dependency checks. Default: available, next frame.
struct CrashScript {
    DependencyStatus status = DependencyStatus::Available;
    AnswerTiming checkTiming;
    /// The default application's name once ready.
    std::string appName = "default";
};

/// Crash reporting for tests and headless runs. Calls and logged events are recorded as "crash" service
/// events (parameters in order, duplicates kept); dependency checks answer through the main-thread queue.
/// The service becomes ready when an "available" answer is delivered, just before its callback runs.
class FakeCrashReporting final : public CrashReporting {
public:
    explicit FakeCrashReporting(const ServiceContext& context) : mContext(context), mChannel(context.queue) {}

    void CheckAndFixDependencies(DependencyCallback onChecked) override;
    std::optional<CrashApp> DefaultApp() const override;
    std::optional<bool> CollectionEnabled() const override;
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<CrashParam>& params) override;

    /// What the next checks answer; change freely between calls.
    CrashScript& Script() { return mScript; }
    bool Ready() const { return mReady; }
    int ChecksRequested() const { return mChecks; }

    /// Points later answers at another queue; null drops them.
    void SetQueue(MainThreadQueue* queue) { mChannel.SetQueue(queue); }

private:
    ServiceContext mContext;
    CrashScript mScript;
    bool mReady = false;
    bool mCollectionEnabled = true;
    int mChecks = 0;
    AnswerChannel mChannel;
    // Filled again for every logged event, so an event logged every minute reuses its room.
    ServiceEvent mEvent;
};

}  // namespace platform
