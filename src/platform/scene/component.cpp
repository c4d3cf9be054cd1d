/*
 * Forwards a component's queries and requests to its object and, through it, to the world. Without
 * a world, toggling only stores the flag and starting a routine yields an empty handle.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

Transform& Component::GetTransform() const {
    return mObject->GetTransform();
}

World* Component::GetWorld() const {
    return mObject->GetWorld();
}

bool Component::IsDestroyPending() const {
    return mDestroyPending || mObject->IsDestroyPending();
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && mObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled)
        return;
    // Stored before the world is told, so its handler sees the new state.
    mEnabled = enabled;
    if (World* world = GetWorld())
        world->OnSetEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = GetWorld();
    if (!world)
        return {};
    return world->StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (World* world = GetWorld())
        world->Routines().StopAll(*this);
}

}  // namespace platform
