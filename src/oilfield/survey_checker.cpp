/*
 * Keeps its object inactive until a stored flag is set, and on unlocking sets the flag, shows the
 * object and queues it for the camera.
 */
#include "oilfield/survey_checker.h"

#include "frame/camera_focus_service.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

using namespace platform;

void ProspectionChecker::OnFirstEnable() {
    Process* process = GetProcess();
    if (process && process->Prefs().GetInt(kUnlockedKey, 0) == 0)
        GetGameObject().SetActive(false);
}

void ProspectionChecker::UnlockProspection() {
    Process* process = GetProcess();
    if (!process)
        return;
    // Stored before the activation, so that an OnFirstEnable run by it reads 1 and leaves the
    // object shown.
    process->Prefs().SetInt(kUnlockedKey, 1);
    GetGameObject().SetActive(true);
    CameraFocusService::Of(*process).AddUnlockedArea(GetGameObject());
}
