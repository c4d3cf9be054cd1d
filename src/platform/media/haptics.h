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

/// Every vibration of the process in call order; headless runs feel nothing. Reach it through the process's
/// statics: `process.Statics<HapticsLog>()`.
class HapticsLog {
public:
    void Record(HapticKind kind, uint64_t frame) { mEvents.push_back({kind, frame}); }
    const std::vector<HapticEvent>& Events() const { return mEvents; }
    /// The kinds alone, in order.
    std::vector<HapticKind> Kinds() const;
    size_t Count(HapticKind kind) const;
    void Clear() { mEvents.clear(); }

private:
    std::vector<HapticEvent> mEvents;
};

/// Vibrates: records the kind and the current frame in the process's haptics log.
void PlayHaptic(Process& process, HapticKind kind);
/// Vibrates in the process of the component's world; a component without one (a template's) does nothing.
void PlayHaptic(const Component& component, HapticKind kind);

/// Lower-case name of a kind ("light"), for messages and event files.
std::string_view HapticKindName(HapticKind kind);

}  // namespace platform
