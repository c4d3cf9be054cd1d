#pragma once

#include <string>

#include "frame/storable_behaviour.h"
#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Collider;
class Image;
}  // namespace platform

class Constructor;

/// A pad beside a construction site that the site can be bought at with a rewarded video: standing on it
/// fills a ring, a full ring asks for the video, and a video watched to the end builds the site. The
/// unlock is stored under the pad's key + "_unlock", so the site stays built.
class ConstructorRewardInteractor : public StorableBehaviour {
public:
    /// Seconds (game time) after stepping on before the ring starts filling.
    float startOffsetDuration = 0.2f;
    /// Seconds for the ring to fill.
    float duration = 1.0f;
    /// The fill routine in progress.
    platform::RoutineHandle ticker;
    /// The player stands on the pad.
    bool isInteracting = false;
    /// The ring; its fill goes from 0 to 1.
    platform::Ref<platform::Image> fillImage;
    /// The site in the pad's parents, found on first use.
    platform::Ref<Constructor> mConstructor;

    /// Takes the site's name + "_interactor" (which fixes the key); a stored unlock builds the site at once
    /// without animation, otherwise the ring starts empty.
    void Load() override;
    /// Whether the unlock is stored.
    virtual bool isUnlock();
    /// Stores the unlock; true also builds the site, animated.
    virtual void SetUnlock(bool unlocked);
    /// The site in the pad's parents; none outside a site.
    virtual Constructor* constructor();
    /// Stores the unlock, builds the site, refreshes its building and removes the pad.
    virtual void Build(bool animate);
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    /// Waits the offset, fills the ring, then asks for the video.
    virtual platform::Routine FillRoutine();

private:
    /// Empties the ring over 0.2 s and stops filling: the player stepped off, or the video was refused.
    void StopFilling();
    std::string UnlockKey();

    bool mBuilt = false;
};
