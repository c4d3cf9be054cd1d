/*
 * Opens the driller garage once a stored flag reads 1, either as soon as the component is first
 * enabled or from a routine that polls the store. Completing the check only writes the flag; the
 * unlocking follows when the routine next looks, up to a second later. Nothing else passes between
 * the two sides, so whoever sets the flag needs no link to this object.
 */
#include "oilfield/palette_check.h"

#include <fmt/format.h>

#include "frame/camera_focus_service.h"
#include "oilfield/driller_garage.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr double kCheckSeconds = 1.0;
constexpr float kVisitWaitSeconds = 1.0f;

}  // namespace

bool PaletteCheck::isCompleted(Process& process) {
    // The store, not a flag of the process: a take-off erases the store and reloads the scene, and a flag
    // would still say done in the new game.
    return process.Prefs().GetInt(kPaletteCarriedKey, 0) == 1;
}

bool PaletteCheck::isCompleted() const {
    Process* process = GetProcess();
    return process && isCompleted(*process);
}

void PaletteCheck::Complete(Process& process) {
    process.Prefs().SetInt(kPaletteCarriedKey, 1);
}

void PaletteCheck::Complete() {
    if (Process* process = GetProcess())
        Complete(*process);
}

void PaletteCheck::OnFirstEnable() {
    Process* process = GetProcess();
    if (!process)
        return;
    // Done in an earlier session: the garage opens without the camera visits, which belong to the
    // moment of unlocking.
    if (isCompleted(*process)) {
        UnlockGarage();
        return;
    }
    StartRoutine(WaitForPalettesCR());
}

void PaletteCheck::UnlockGarage() {
    if (auto* garage = GetComponent<DrillerGarage>())
        garage->Unlock();
    else
        GetLog().Error(fmt::format("[TARN] pallet check on '{}' finds no driller garage to unlock",
                                   GetGameObject().Name()));
    // Runs even when no garage was found, so the cover disappears either way.
    if (GameObject* plane = lockedPlane.Get())
        plane->SetActive(false);
}

Routine PaletteCheck::WaitForPalettesCR() {
    // The object can be destroyed during a wait, so the loop tests this handle after each
    // resumption before touching any member.
    const Ref<PaletteCheck> self = this;
    while (self) {
        Process* process = self->GetProcess();
        if (process && isCompleted(*process)) {
            self->UnlockGarage();
            CameraFocusService& focus = CameraFocusService::Of(*process);
            // The wait is set before the visits are added, the garage first and the look point
            // second.
            focus.SetWaitDuration(kVisitWaitSeconds);
            if (const auto* garage = self->GetComponent<DrillerGarage>())
                focus.AddUnlockedArea(garage->unlockObject.Get());
            // Scenes without a look point skip the second visit.
            if (World* world = self->GetWorld())
                focus.AddUnlockedArea(world->Find(kPetrolLookPointName));
            co_return;
        }
        co_await wait::Seconds{kCheckSeconds};
    }
}
