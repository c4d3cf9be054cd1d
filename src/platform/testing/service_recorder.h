#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/service_event.h"

namespace platform::testing {

/// The outside-service events of the running process from the recorder's creation on, of one service
/// ("ads", "publisher", "crash", "attribution", "review") or of all when none is named. Ads and analytics
/// tests read what the game sent through it.
class ServiceRecorder {
public:
    explicit ServiceRecorder(std::string service = {});

    std::vector<ServiceEvent> Events() const;
    /// Event names in delivery order.
    std::vector<std::string> Names() const;
    size_t Count(std::string_view name) const;
    /// The latest event of that name, or none.
    std::optional<ServiceEvent> Last(std::string_view name) const;
    /// "publisher RewardedResult@12 level 1 (result=finished, reward=250)", one per line, for failure
    /// messages.
    std::string Describe() const;

private:
    std::string mService;
    size_t mStart;
};

/// The value of a parameter as text: integers in decimal, reals as printed by fmt, text as is.
std::string ParamText(const ParamValue& value);

}  // namespace platform::testing
