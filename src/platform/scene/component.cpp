/*
 * Answers a component's questions from the object it is attached to, and passes its requests on to
 * that object's world. Apart from GetProcess, and GetLog through it, the calls go straight through
 * the owner pointer, so the component must be attached first. On a template the world is null, and
 * starting or stopping routines does nothing.
 */
#include "platform/scene/component.h"

#include <cassert>
#include <cstdio>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

void ReportMissingProcess(const char* typeName, const GameObject* object) {
    assert(false && "component has no world: a template's, or not attached yet");
    std::fprintf(stderr, "[ENGINE] component %s on '%s' has no world; the call does nothing\n", typeName,
                 object ? object->Name().c_str() : "(not attached)");
}

}  // namespace

Transform& Component::GetTransform() const {
    return mObject->GetTransform();
}

World* Component::GetWorld() const {
    return mObject->GetWorld();
}

Process* Component::GetProcess() const {
    if (World* world = mObject ? mObject->GetWorld() : nullptr)
        return &world->GetProcess();
    ReportMissingProcess(mType ? mType->name.c_str() : "(unregistered)", mObject);
    return nullptr;
}

LogWriter Component::GetLog() const {
    Process* process = GetProcess();
    return LogWriter(process ? &process->GetLog() : nullptr);
}

bool Component::IsDestroyPending() const {
    // The component's own mark covers removing it alone; the object's answer also covers its
    // ancestors.
    return mDestroyPending || mObject->IsDestroyPending();
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && mObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled)
        return;
    // Stored before the world is told, so IsActiveAndEnabled already gives the new answer inside
    // OnSetEnabled. On a template only this flag changes.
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
