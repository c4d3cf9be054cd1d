#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/scene/process.h"

namespace platform::testing::detail {

/// What a process-wide recording log (`Log::Events()`, kept in the running process's statics) gained
/// from the recorder's creation on, so that a test sees only what its own steps caused. Recorders of
/// audio, haptics and the like derive from it and add their own questions.
template <class Log, class Event>
class LogRecorder {
public:
    LogRecorder() : mStart(All().size() + Dropped()) {}

    std::vector<Event> Events() const {
        const std::vector<Event>& all = All();
        // A bounded log drops its oldest events: what is gone no longer counts. Cleared since: everything in
        // it is new.
        const size_t dropped = Dropped();
        const size_t start = std::min(mStart > dropped ? mStart - dropped : 0, all.size());
        return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
    }

protected:
    template <class Predicate>
    size_t CountIf(Predicate predicate) const {
        const std::vector<Event> events = Events();
        return static_cast<size_t>(std::count_if(events.begin(), events.end(), predicate));
    }

    /// Each event as `describe` words it, joined by ", "; "(none)" when there is none, for failure messages.
    template <class Describe>
    std::string DescribeEach(Describe describe) const {
        std::vector<std::string> parts;
        for (const Event& event : Events())
            parts.push_back(describe(event));
        return parts.empty() ? "(none)" : Join(parts);
    }

private:
    static const std::vector<Event>& All() { return Process::Current()->template Statics<Log>().Events(); }
    static size_t Dropped() {
        const Log& log = Process::Current()->template Statics<Log>();
        if constexpr (requires { log.Dropped(); })
            return static_cast<size_t>(log.Dropped());
        else
            return 0;
    }

    size_t mStart;
};

}  // namespace platform::testing::detail
