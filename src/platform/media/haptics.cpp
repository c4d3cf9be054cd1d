/*
 * Keeps a bounded history of vibrations, stamped with the world clock's frame. Both PlayHaptic
 * overloads end in HapticsLog::Record, which trims old events before adding the new one. Kinds and
 * Count see only the events still held, not those dropped.
 */
#include "platform/media/haptics.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"

namespace platform {

void HapticsLog::Record(HapticKind kind, uint64_t frame) {
    // Trimming half at once means the costly shift of the remaining events happens once in many
    // calls, not on each one past the limit. At 4096 events the oldest 2048 go, and the push below
    // leaves 2049.
    if (mEvents.size() >= kHistoryLimit) {
        mEvents.erase(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(kHistoryLimit / 2));
        mDropped += kHistoryLimit / 2;
    }
    mEvents.push_back({kind, frame});
}

std::vector<HapticKind> HapticsLog::Kinds() const {
    std::vector<HapticKind> kinds;
    kinds.reserve(mEvents.size());
    for (const HapticEvent& event : mEvents)
        kinds.push_back(event.kind);
    return kinds;
}

size_t HapticsLog::Count(HapticKind kind) const {
    return static_cast<size_t>(std::count_if(
        mEvents.begin(), mEvents.end(), [kind](const HapticEvent& event) { return event.kind == kind; }));
}

void PlayHaptic(Process& process, HapticKind kind) {
    process.Statics<HapticsLog>().Record(kind, process.GetWorld().GetClock().FrameCount());
}

void PlayHaptic(const Component& component, HapticKind kind) {
    if (Process* process = component.GetProcess())
        PlayHaptic(*process, kind);
}

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light:
            return "light";
        case HapticKind::Medium:
            return "medium";
        case HapticKind::Heavy:
            return "heavy";
        case HapticKind::Success:
            return "success";
        case HapticKind::Failure:
            return "failure";
    }
    // Covers values outside the enumerators, such as a cast integer.
    return "unknown";
}

}  // namespace platform
