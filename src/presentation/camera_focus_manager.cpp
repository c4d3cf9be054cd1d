/*
 * Runs a queue of camera visits one at a time. The front entry is the visit in progress:
 * StartTransition gives it a high-priority copy of the live camera, TransitionCR times the flight
 * and the hold, and DropFocusCamera removes both entry and camera, then starts the next visit.
 */
#include "presentation/camera_focus_manager.h"

#include <fmt/format.h>

#include "frame/storable_behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "presentation/detail/camera_copy.h"

using namespace platform;

void CameraFocusManager::OnCreate() {
    if (Process* process = GetProcess())
        CameraFocusService::Install(*process, this);
}

void CameraFocusManager::OnDestroy() {
    Process* process = GetProcess();
    // Withdraws only its own registration, so a service installed since then stays in place.
    if (process && &CameraFocusService::Of(*process) == this)
        CameraFocusService::Install(*process, nullptr);
}

void CameraFocusManager::AddUnlockedArea(GameObject& area) {
    // A site is shown where its stored part is (the pad the player pays at), not at its root.
    GameObject* shown = &area;
    if (auto* stored = area.GetComponentInChildren<StorableBehaviour>(true))
        shown = &stored->GetGameObject();
    history.emplace_back(shown);
    // A longer queue means a visit is already running, and its end will reach this entry.
    if (history.size() == 1)
        StartTransition();
}

void CameraFocusManager::StartTransition() {
    // When reached through DropFocusCamera this stops the very routine that is calling, which has
    // no steps left by then.
    StopAllRoutines();
    World* world = GetWorld();
    while (world && !history.empty()) {
        GameObject* target = history.front().Get();
        if (!target || target->IsDestroyPending()) {
            history.erase(history.begin());
            continue;
        }
        CameraBrain* brain = nullptr;
        VirtualCamera* camera = presentation::detail::CopyLiveCamera(*world, brain);
        if (!camera) {
            // Without a camera to copy this visit cannot start, and a visit that never ends would hold
            // back every later one: it is dropped and the next is tried.
            GetLog().Warning(
                fmt::format("[TARN] No live camera to show '{}'; the visit is skipped", target->Name()));
            history.erase(history.begin());
            continue;
        }
        brain->defaultBlend = blendDefinition;
        camera->GetGameObject().SetName("vcam_" + target->Name());
        camera->follow = &target->GetTransform();
        camera->lookAt = &target->GetTransform();
        presentation::detail::Frame(*camera, distance, rotateX, rotateY);
        // Raised before the routine starts, so listeners to the start signal already find this
        // camera in charge.
        camera->SetPriority(1000);
        vcamNew = camera;
        StartRoutine(TransitionCR());
        return;
    }
}

Routine CameraFocusManager::TransitionCR() {
    mTransitionStarted.Emit();
    co_await wait::Seconds{blendDefinition.duration};
    if (waitDuration > 0.0f)
        co_await wait::Seconds{waitDuration};
    // Raised when the hold ends, before the camera has flown back.
    mTransitionFinished.Emit();
    DropFocusCamera();
}

void CameraFocusManager::DropFocusCamera() {
    if (World* world = GetWorld()) {
        if (CameraBrain* brain = world->FindObjectOfType<CameraBrain>())
            brain->defaultBlend = blendDefinition;
    }
    if (!history.empty())
        history.erase(history.begin());
    // Lowers the old camera's priority before the next visit starts; otherwise both would stand at
    // 1000.
    presentation::detail::Retire(vcamNew.Get(), blendDefinition.duration);
    vcamNew = nullptr;
    if (!history.empty())
        StartTransition();
}
