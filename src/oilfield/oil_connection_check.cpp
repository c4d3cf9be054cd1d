/*
 * Shows further level parts after the first hose connection. Complete sets a per-process flag and
 * a stored one; at first enable a component reads the stored flag and either reveals its parts at
 * once or starts a routine that polls the flag in memory.
 */
#include "oilfield/oil_connection_check.h"

#include "frame/camera_focus_service.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

using namespace platform;

namespace {

/// The first connection of the game, kept per process and read fresh from the store at each first enable.
struct ConnectionState {
    bool completed = false;
};

}  // namespace

bool OilConnectionCheck::isCompleted(Process& process) {
    return process.Statics<ConnectionState>().completed;
}

// Both writes are needed: waiting components poll the memory flag, and the next start reads the
// stored one.
void OilConnectionCheck::Complete(Process& process) {
    process.Statics<ConnectionState>().completed = true;
    process.Prefs().SetInt(kConnectionMadeKey, 1);
}

void OilConnectionCheck::OnFirstEnable() {
    Process* process = GetProcess();
    if (!process)
        return;
    const bool done = process->Prefs().GetInt(kConnectionMadeKey, 0) == 1;
    // Written for false too, so a leftover true in memory does not outlive a store that lacks the
    // mark.
    process->Statics<ConnectionState>().completed = done;
    if (done) {
        Reveal(false);
        return;
    }
    StartRoutine(WaitForConnectionCR());
}

Routine OilConnectionCheck::WaitForConnectionCR() {
    const Ref<OilConnectionCheck> self = this;
    while (self) {
        Process* process = self->GetProcess();
        // Polling means the parts can appear up to about a second after Complete.
        if (process && isCompleted(*process)) {
            self->Reveal(true);
            co_return;
        }
        co_await wait::Seconds{1.0};
    }
}

// `visit` separates a fresh connection, where each part is handed to the camera service, from a
// restart, where the parts just appear. Empty references are skipped.
void OilConnectionCheck::Reveal(bool visit) {
    Process* process = GetProcess();
    for (const Ref<GameObject>& part : dependentObjects) {
        GameObject* object = part.Get();
        if (!object)
            continue;
        object->SetActive(true);
        if (visit && process)
            CameraFocusService::Of(*process).AddUnlockedArea(object);
    }
}
