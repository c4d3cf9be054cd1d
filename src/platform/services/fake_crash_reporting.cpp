/*
 * Stands in for the crash-reporting service by recording calls as service events and answering
 * dependency checks from its script. The application and the collection switch stay hidden behind
 * mReady, which an "available" answer sets.
 */
#include "platform/services/fake_crash_reporting.h"

#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/services/service_event.h"

namespace platform {

namespace {
constexpr const char* kService = "crash";
}  // namespace

void FakeCrashReporting::CheckAndFixDependencies(DependencyCallback onChecked) {
    mContext.events.Record({0, 0, kService, "CheckAndFixDependencies", std::nullopt, {}});
    ++mChecks;
    // The status is fixed at the call, so later script changes affect only later checks. mReady is
    // set on delivery, before onChecked runs, so the callback can already read DefaultApp.
    mChannel.Send(mScript.checkTiming, [this, status = mScript.status, onChecked = std::move(onChecked)] {
        if (status == DependencyStatus::Available) {
            mReady = true;
        } else {
            mContext.log.Warning(
                fmt::format("[CRASH] dependency check answered '{}'", DependencyStatusName(status)));
        }
        if (onChecked)
            onChecked(status);
    });
}

std::optional<CrashApp> FakeCrashReporting::DefaultApp() const {
    if (!mReady)
        return std::nullopt;
    return CrashApp{mScript.appName};
}

std::optional<bool> FakeCrashReporting::CollectionEnabled() const {
    if (!mReady)
        return std::nullopt;
    return mCollectionEnabled;
}

void FakeCrashReporting::SetCollectionEnabled(bool enabled) {
    mContext.events.Record({0, 0, kService, "SetCollectionEnabled", std::nullopt, {{"enabled", enabled}}});
    // Kept even before the service is ready; CollectionEnabled reports it once mReady is set.
    mCollectionEnabled = enabled;
}

void FakeCrashReporting::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void FakeCrashReporting::LogEvent(std::string_view name, const std::vector<CrashParam>& params) {
    // Only warns: the nameless event is still recorded.
    if (name.empty())
        mContext.log.Warning("[CRASH] an event without a name was logged");
    mEvent.Refill(kService, name, std::nullopt);
    // Appended one by one, so order and repeated names survive.
    for (const CrashParam& param : params)
        mEvent.params.emplace_back(
            param.name, std::visit([](const auto& held) { return ParamValue(held); }, param.value));
    mContext.events.RecordInPlace(mEvent);
}

}  // namespace platform
