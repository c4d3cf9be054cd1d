#pragma once

#include <string>

#include "platform/services/service_event.h"

namespace app {

/// One service event as a line of the events file (no newline):
/// `{"frame": 61, "time": 1.016, "service": "publisher", "name": "PlayTime", "level": 1, "params":
/// [["progress", 0]]}`. "level" and "params" are left out when the event has none; integers are written as
/// integers, reals in their shortest round-trip form with a decimal point, so equal runs write equal bytes.
/// `time` is written in place of the event's own.
std::string FormatEventLine(const platform::ServiceEvent& event, double time);

}  // namespace app
