#include "logistics/game_restart.h"

#include "platform/scene/process.h"
#include "platform/store/preferences_store.h"

void GameRestart::EraseAndMark(platform::Process& process) {
    platform::PreferencesStore& store = process.Prefs();
    store.DeleteAll();
    store.SetInt(kPendingKey, 1);
    process.GetLog().Info("[TARN] Take-off: every stored value erased; the scene reloads in 2 s");
}

bool GameRestart::FinishPending(platform::Process& process) {
    platform::PreferencesStore& store = process.Prefs();
    if (!store.HasKey(kPendingKey))
        return false;
    // Whatever the old scene wrote after the take-off, its teardown included, goes with the marker.
    store.DeleteAll();
    process.GetLog().Info("[TARN] Restart: stored values erased before the scene was built");
    return true;
}
