/*
 * Lets tests read the outside-service events logged since construction, optionally narrowed to one
 * service. The start index counts events of all services, so Events() first skips to that index
 * and then filters by service name. Names, counts, lookups and the text form work on the copy it
 * returns, and ParamText() renders parameter values for the text form.
 */
#include "platform/testing/service_recorder.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "platform/scene/process.h"

namespace platform::testing {

namespace {

const std::vector<ServiceEvent>& AllEvents() {
    return Process::Current()->ServiceEvents().Events();
}

}  // namespace

std::string ParamText(const ParamValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, bool>) {
                return held ? "true" : "false";
            } else if constexpr (std::is_same_v<Held, std::string>) {
                return held;
            } else {
                return fmt::format("{}", held);
            }
        },
        value);
}

ServiceRecorder::ServiceRecorder(std::string service)
    : mService(std::move(service)), mStart(AllEvents().size()) {}

std::vector<ServiceEvent> ServiceRecorder::Events() const {
    const std::vector<ServiceEvent>& all = AllEvents();
    // The log may have been cleared since: then everything in it is new.
    std::vector<ServiceEvent> events;
    // If 2 events were logged before construction and "ads" then "crash" follow, a recorder for
    // "ads" tests indexes 2 and 3 and keeps index 2.
    for (size_t i = std::min(mStart, all.size()); i < all.size(); ++i) {
        if (mService.empty() || all[i].service == mService)
            events.push_back(all[i]);
    }
    return events;
}

std::vector<std::string> ServiceRecorder::Names() const {
    std::vector<std::string> names;
    for (const ServiceEvent& event : Events())
        names.push_back(event.name);
    return names;
}

size_t ServiceRecorder::Count(std::string_view name) const {
    const std::vector<ServiceEvent> events = Events();
    return static_cast<size_t>(std::count_if(
        events.begin(), events.end(), [name](const ServiceEvent& event) { return event.name == name; }));
}

// Searches from the back so the first match is the newest, and returns a copy because the local
// event list is gone after the call.
std::optional<ServiceEvent> ServiceRecorder::Last(std::string_view name) const {
    const std::vector<ServiceEvent> events = Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->name == name)
            return *it;
    }
    return std::nullopt;
}

std::string ServiceRecorder::Describe() const {
    std::string text;
    for (const ServiceEvent& event : Events()) {
        // The service is printed on every line because a recorder without a service name mixes
        // events of several services.
        text += fmt::format("{} {}@{}", event.service, event.name, event.frame);
        if (event.level)
            text += fmt::format(" level {}", *event.level);
        if (!event.params.empty()) {
            text += " (";
            for (size_t i = 0; i < event.params.size(); ++i) {
                text += fmt::format("{}{}={}", i ? ", " : "", event.params[i].first,
                                    ParamText(event.params[i].second));
            }
            text += ")";
        }
        text += "\n";
    }
    return text.empty() ? "(none)\n" : text;
}

}  // namespace platform::testing
