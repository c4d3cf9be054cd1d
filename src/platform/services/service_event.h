#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Clock;

/// A parameter value as an outside service receives it.
using ParamValue = std::variant<int64_t, double, bool, std::string>;

/// One call the game made into an outside service (publisher analytics, crash reporting, attribution, ads,
/// store review), as the service received it.
struct ServiceEvent {
    /// The frame it was delivered in (the clock's frame count); 0 asks Record to stamp it.
    uint64_t frame = 0;
    /// Unscaled seconds since the process started, stamped with the frame.
    double time = 0;
    /// "publisher", "crash", "attribution", "ads" or "review".
    std::string service;
    /// The call or event name ("PlayTime", "LevelStarted").
    std::string name;
    /// The level a progress event carries; none for services that take no level.
    std::optional<int> level;
    /// Parameters in the order the service got them.
    std::vector<std::pair<std::string, ParamValue>> params;

    /// Makes this the unstamped event `name` of `service`, without parameters, reusing the room its texts
    /// and parameter list already have.
    void Refill(std::string_view serviceName, std::string_view eventName, std::optional<int> eventLevel) {
        frame = 0;
        time = 0;
        service.assign(serviceName);
        name.assign(eventName);
        level = eventLevel;
        params.clear();
    }
};

/// Every event delivered to an outside service during one process, in delivery order. The service fakes
/// record into it; the command line streams it to a file through the sink.
class ServiceEventLog {
public:
    /// The clock that stamps events; null before the world exists and after it is gone (events then keep
    /// frame 0 and time 0). Not owned.
    void AttachClock(const Clock* clock) { mClock = clock; }

    /// Appends `event`, stamping frame and time from the attached clock when its frame is 0, then hands it
    /// to the sink.
    void Record(ServiceEvent event);
    /// The same for an event its service keeps and fills again for every call: stamped in place, and
    /// copied only while events are retained, so a call made again and again makes no heap block.
    void RecordInPlace(ServiceEvent& event);
    /// Whether events are kept for Events() (on by default, as tests read them). Long headless runs that
    /// stream events to a sink turn it off so memory stays flat.
    void SetRetainEvents(bool retain) { mRetainEvents = retain; }
    /// Every recorded event, oldest first. Invalidated by the next Record.
    const std::vector<ServiceEvent>& Events() const { return mEvents; }
    /// Forgets the recorded events; the sink keeps what it already got.
    void Clear() { mEvents.clear(); }

    /// Receives each event as it is recorded; empty to stop. It must not record from inside the call.
    void SetSink(std::function<void(const ServiceEvent&)> sink) { mSink = std::move(sink); }

private:
    void Stamp(ServiceEvent& event) const;

    const Clock* mClock = nullptr;
    std::vector<ServiceEvent> mEvents;
    bool mRetainEvents = true;
    std::function<void(const ServiceEvent&)> mSink;
};

}  // namespace platform
