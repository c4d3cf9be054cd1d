#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Process;

/// The vibration patterns the game uses.
enum class HapticKind : int32_t { Light, Medium, Heavy, Success, Failure };

/// One vibration, with the frame it was asked for in.
struct HapticEvent {
    HapticKind kind = HapticKind::Light;
    uint64_t frame = 0;
};

/// The newest vibrations of the process in call order; headless runs feel nothing. Reach it through the
/// process's statics: `process.Statics<HapticsLog>()`.
class HapticsLog {
public:
    /// The oldest half is dropped past this many, so long sessions (a detector taps at every pulse) stay
    /// bounded.
    static constexpr size_t kHistoryLimit = 4096;

    void Record(HapticKind kind, uint64_t frame);
    const std::vector<HapticEvent>& Events() const { return mEvents; }
    /// How many of the oldest events have been dropped so far.
    uint64_t Dropped() const { return mDropped; }
    /// The kinds alone, in order.
    std::vector<HapticKind> Kinds() const;
    size_t Count(HapticKind kind) const;
    void Clear() { mEvents.clear(); }

private:
    std::vector<HapticEvent> mEvents;
    uint64_t mDropped = 0;
};

/// Vibrates: records the kind and the current frame in the process's haptics log.
void PlayHaptic(Process& process, HapticKind kind);
/// Vibrates in the process of the component's world; a component without one (a template's) does nothing.
void PlayHaptic(const Component& component, HapticKind kind);

/// Lower-case name of a kind ("light"), for messages and event files.
std::string_view HapticKindName(HapticKind kind);

}  // namespace platform
