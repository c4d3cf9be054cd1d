/*
 * Records vibrations in a log shared by the whole process and answers questions about it.
 * PlayHaptic stamps each with the frame count of the process's world, and the log's methods read
 * the events back in call order.
 */
#include "platform/presentation/haptics.h"

#include <algorithm>

#include "platform/scene/process.h"
#include "platform/scene/world.h"

namespace platform {

// Returns a fresh list, so later recording or clearing does not affect what the caller holds.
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

void PlayHaptic(HapticKind kind) {
    Process* process = Process::Current();
    if (!process)
        return;
    process->Statics<HapticsLog>().Record(kind, process->GetWorld().GetClock().FrameCount());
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
    // Reached only by a value outside the enum.
    return "unknown";
}

}  // namespace platform
