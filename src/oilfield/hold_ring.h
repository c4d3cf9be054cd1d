#pragma once

#include <functional>

#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Component;
class Image;
}  // namespace platform

/// The hold-to-activate ring of a zone (the garage's, the prospection center's): it fills while the player
/// stands still in the zone and drains while they move.
class HoldRing {
public:
    /// Each frame the ring grows by the frame time when the player's stick is released and shrinks by it
    /// otherwise (within 0..1, from where it stands). At full: `onFull`, then `owner`'s object pops to 1.2
    /// over 0.5 s and settles back over 0.2 s while the ring empties. Ends with `owner`.
    static platform::Routine HoldCR(platform::Component& owner, platform::Ref<platform::Image> ring,
                                    std::function<void()> onFull);
    /// The player left the zone: the ring drains over 0.2 s and the hold stops.
    static void Release(platform::Image* ring, platform::RoutineHandle& hold);
};
