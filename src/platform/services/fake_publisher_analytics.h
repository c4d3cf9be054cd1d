#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/services/publisher_analytics.h"
#include "platform/services/service_context.h"
#include "platform/services/service_event.h"

namespace platform {

/// Publisher analytics for tests and headless runs: every event is recorded as a "publisher" service
/// event (name, level, parameters in set order); remote values come from the process's RemoteConfig.
class FakePublisherAnalytics final : public PublisherAnalytics {
public:
    explicit FakePublisherAnalytics(const ServiceContext& context) : mContext(context) {}

    void SendEvent(std::string_view name, int level) override;
    void SendEvent(std::string_view name, int level, const AnalyticsParams& params) override;
    int GetRemoteInt(std::string_view key, int defaultValue) override;
    float GetRemoteFloat(std::string_view key, float defaultValue) override;
    std::string GetRemoteString(std::string_view key, std::string_view defaultValue) override;

    /// How often the game read `key`, of any kind: values the game must not cache are read at each use.
    int RemoteReads(std::string_view key) const;

private:
    void CountRead(std::string_view key);

    ServiceContext mContext;
    std::map<std::string, int, std::less<>> mReads;
    // Filled again for every event, so an event sent every minute reuses its room.
    ServiceEvent mEvent;
};

}  // namespace platform
