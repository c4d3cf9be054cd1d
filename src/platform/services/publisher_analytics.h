#pragma once

#include <string>
#include <string_view>

#include "platform/services/analytics_params.h"

namespace platform {

/// The publisher's analytics SDK: progress events with a level, and the remote configuration values the
/// publisher tunes the game with. Remote values are read at each use; absent keys and values of another
/// kind read as the caller's default.
class PublisherAnalytics {
public:
    virtual ~PublisherAnalytics() = default;

    /// Sends an event without parameters.
    virtual void SendEvent(std::string_view name, int level) = 0;
    /// Sends an event with a parameter set; the SDK keeps its own copy.
    virtual void SendEvent(std::string_view name, int level, const AnalyticsParams& params) = 0;

    /// An integer remote value that fits 32 bits, else the default.
    virtual int GetRemoteInt(std::string_view key, int defaultValue) = 0;
    /// A numeric remote value (integers too) that fits a float, else the default.
    virtual float GetRemoteFloat(std::string_view key, float defaultValue) = 0;
    /// A text remote value, else the default.
    virtual std::string GetRemoteString(std::string_view key, std::string_view defaultValue) = 0;
};

}  // namespace platform
