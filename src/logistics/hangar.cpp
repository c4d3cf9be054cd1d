/*
 * Runs the take-off as one timed routine from the hangar's first enable, then erases the store and
 * reloads the scene. A missing door, camera or plane skips its own step without stopping the
 * routine, so the restart still comes.
 */
#include "logistics/hangar.h"

#include "logistics/game_restart.h"
#include "platform/cameras/camera_brain.h"
#include "platform/core/easing.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "presentation/scene_transition.h"

using namespace platform;

void Hangar::OnFirstEnable() {
    StorableBehaviour::OnFirstEnable();
    StartRoutine(TakeOffCR());
}

Routine Hangar::TakeOffCR() {
    if (Animator* door = animator.Get())
        door->SetTrigger("OpenDoor");
    if (World* world = GetWorld()) {
        if (CameraBrain* brain = world->FindObjectOfType<CameraBrain>())
            vcam = brain->LiveCamera();
    }
    if (VirtualCamera* camera = vcam.Get(); camera && plane)
        camera->follow = &plane->GetTransform();

    co_await wait::Seconds{kDoorSeconds};
    if (GameObject* flying = plane.Get(); flying && flightPos) {
        TweenMove(flying->GetTransform(), flightPos->Position(), kFlightSeconds).SetEase(Ease::InSine);
        TweenRotate(flying->GetTransform(), flightPos->Rotation(), kFlightSeconds).SetEase(Ease::InSine);
    }

    // Counted from the start of the flight, not its end: the erase comes 1.5 + 6 = 7.5 s after the
    // routine starts and the reload 2 s later, 8 s into the 10 s flight.
    co_await wait::Seconds{kWatchSeconds};
    World* world = GetWorld();
    Process* process = GetProcess();
    if (!world || !process)
        co_return;
    GameRestart::EraseAndMark(*process);
    // The process outlives every scene it loads, so the swap may still reach it.
    SceneTransition::reload(*world, kReloadDelay, [process] { GameRestart::FinishPending(*process); });
}
