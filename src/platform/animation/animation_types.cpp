/*
 * Describes the animation records and the animator to the type registry under fixed names, going
 * from the innermost record outwards: events, the tracks that hold them, then the component that
 * holds the tracks.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animation_track.h"
#include "platform/animation/animator.h"
#include "platform/scene/reflection/type_info.h"

namespace platform {

void RegisterAnimationTypes() {
    Register<AnimationEvent>("AnimationEvent", "Oilport.Platform.AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("operation", &AnimationEvent::operation);
    Register<AnimationTrack>("AnimationTrack", "Oilport.Platform.AnimationTrack")
        .Field("state", &AnimationTrack::state)
        .Field("trigger", &AnimationTrack::trigger)
        .Field("stopTrigger", &AnimationTrack::stopTrigger)
        .Field("length", &AnimationTrack::length)
        .Field("loop", &AnimationTrack::loop)
        .Field("playOnStart", &AnimationTrack::playOnStart)
        .Field("events", &AnimationTrack::events);
    // Latched triggers, parameters and clip progress get no field, so only authored data is
    // described.
    Register<Animator>("Animator", "Oilport.Platform.Animator")
        .Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("tracks", &Animator::tracks);
}

}  // namespace platform
