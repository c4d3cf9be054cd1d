/*
 * Gives the player a separate camera for each trigger volume entered and takes it away some time
 * after leaving. Entering lists the zone in a history shared across the process and ranks its
 * camera by its place there. Leaving only starts a countdown, and coming back in time cancels it
 * and keeps the camera.
 */
#include "presentation/camera_zone.h"

#include <algorithm>
#include <string>

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "presentation/detail/camera_copy.h"
#include "products/trigger_bodies.h"

using namespace platform;

namespace {

struct ZoneHistory {
    std::vector<Ref<CameraZone>> zones;
};

}  // namespace

std::vector<Ref<CameraZone>>& CameraZone::History(Process& process) {
    return process.Statics<ZoneHistory>().zones;
}

bool CameraZone::IsPlayer(Collider& other) {
    return products::detail::TaggedBodyOf(other, "Player") != nullptr;
}

void CameraZone::OnTriggerEnter(Collider& other) {
    Process* process = GetProcess();
    World* world = GetWorld();
    if (!IsPlayer(other) || !process || !world)
        return;
    // Cancels a pending exit, so its countdown can no longer drop the camera, and its end signal
    // is not raised.
    StopAllRoutines();
    std::vector<Ref<CameraZone>>& history = History(*process);
    const auto self = std::find(history.begin(), history.end(), this);
    if (self != history.end()) {
        // Back before its camera was dropped: the camera stays and only moves up.
        history.erase(self);
    } else {
        CameraBrain* brain = nullptr;
        // The live camera may belong to another zone, so angle and distance are set afresh on the
        // copy. Without one the zone is still listed and still raises its signals.
        VirtualCamera* camera = presentation::detail::CopyLiveCamera(*world, brain);
        if (camera) {
            camera->GetGameObject().SetName("vcam_" + std::to_string(history.size()));
            brain->defaultBlend = blendDefinition;
            presentation::detail::Frame(*camera, distance, rotateX, rotateY);
        }
        vcamNew = camera;
    }
    history.emplace_back(this);
    // The zone counts itself, so the first one entered gets 11 and a second, entered while the
    // first is still listed, gets 12.
    if (VirtualCamera* camera = vcamNew.Get())
        camera->SetPriority(static_cast<int>(history.size()) + 10);
    StartRoutine(EnterCR());
}

Routine CameraZone::EnterCR() {
    OnEnterStart.Emit();
    co_await wait::Seconds{blendDefinition.duration};
    OnEnterEnd.Emit();
}

void CameraZone::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other))
        return;
    // Leaving during the blend in stops EnterCR, so OnEnterEnd is not raised for that entry.
    StopAllRoutines();
    StartRoutine(ExitCR());
}

Routine CameraZone::ExitCR() {
    OnExitStart.Emit();
    if (waitDuration > 0.0f)
        co_await wait::Seconds{waitDuration};
    // The zone stays listed until here. With a 1 s wait and a 2 s blend, OnExitEnd comes 3 s after
    // leaving.
    DropCamera();
    co_await wait::Seconds{blendDefinition.duration};
    OnExitEnd.Emit();
}

void CameraZone::DropCamera() {
    Process* process = GetProcess();
    if (!process)
        return;
    std::vector<Ref<CameraZone>>& history = History(*process);
    const auto self = std::find(history.begin(), history.end(), this);
    // Left without having been entered: there is nothing to drop.
    if (self == history.end() && !vcamNew.Get())
        return;
    if (World* world = GetWorld()) {
        // Another zone or a focus visit may have set its own blend since, so this zone's is put
        // back for the way out.
        if (CameraBrain* brain = world->FindObjectOfType<CameraBrain>())
            brain->defaultBlend = blendDefinition;
    }
    if (self != history.end())
        history.erase(self);
    presentation::detail::Retire(vcamNew.Get(), blendDefinition.duration);
    vcamNew = nullptr;
}

void CameraZone::OnDestroy() {
    Process* process = GetProcess();
    if (!process)
        return;
    std::vector<Ref<CameraZone>>& history = History(*process);
    // Also clears out handles whose zone no longer exists.
    std::erase_if(history, [this](const Ref<CameraZone>& zone) { return !zone.Get() || zone.Get() == this; });
    // A camera left behind would hold the view for good.
    if (VirtualCamera* camera = vcamNew.Get()) {
        if (!camera->IsDestroyPending())
            presentation::detail::Retire(camera, 0.0f);
    }
}
