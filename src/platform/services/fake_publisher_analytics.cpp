/*
 * Records publisher events and answers remote-value reads from the shared RemoteConfig. Both
 * SendEvent overloads end in one path that refills a single kept event and records it in place,
 * while each getter counts the key before it asks the config.
 */
#include "platform/services/fake_publisher_analytics.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_event.h"

namespace platform {

namespace {
constexpr const char* kService = "publisher";
}  // namespace

void FakePublisherAnalytics::SendEvent(std::string_view name, int level) {
    SendEvent(name, level, AnalyticsParams{});
}

void FakePublisherAnalytics::SendEvent(std::string_view name, int level, const AnalyticsParams& params) {
    // A nameless event is only warned about; it is still recorded below.
    if (name.empty())
        mContext.log.Warning("[PUBLISHER] an event without a name was sent");
    mEvent.Refill(kService, name, level);
    // Refill has emptied the list, so only this call's parameters go in, each converted from its
    // held type to a ParamValue.
    for (const auto& [key, value] : params.Entries())
        mEvent.params.emplace_back(key, std::visit([](const auto& held) { return ParamValue(held); }, value));
    mContext.events.RecordInPlace(mEvent);
}

int FakePublisherAnalytics::GetRemoteInt(std::string_view key, int defaultValue) {
    CountRead(key);
    return mContext.remote.GetInt(key, defaultValue);
}

float FakePublisherAnalytics::GetRemoteFloat(std::string_view key, float defaultValue) {
    CountRead(key);
    return mContext.remote.GetFloat(key, defaultValue);
}

std::string FakePublisherAnalytics::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    CountRead(key);
    return mContext.remote.GetString(key, defaultValue);
}

int FakePublisherAnalytics::RemoteReads(std::string_view key) const {
    const auto found = mReads.find(key);
    return found == mReads.end() ? 0 : found->second;
}

// Kinds share one count per key: an int read and a float read of the same key make 2.
void FakePublisherAnalytics::CountRead(std::string_view key) {
    const auto found = mReads.find(key);
    if (found == mReads.end()) {
        mReads.emplace(std::string(key), 1);
    } else {
        ++found->second;
    }
}

}  // namespace platform
