/*
 * Passes on the base class's dependency verdict and, when it first differs from the baseline taken
 * in Init, queues one camera visit guarded by a stored flag.
 */
#include "construction/constructor.h"

#include "building_tree/building_base.h"
#include "building_tree/dependency_base.h"
#include "frame/camera_focus_service.h"
#include "frame/storage_keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/store/preferences_store.h"

void Constructor::Init(BuildingBase* owner) {
    ConstructorBase::Init(owner);
    // The qualified call bypasses the override below, so setting up an already unlocked site
    // queues no visit.
    isVisible = ConstructorBase::checkDependencies();
}

bool Constructor::checkDependencies() {
    const bool visible = ConstructorBase::checkDependencies();
    // `isVisible` is not updated here, so later checks of an unlocked site also get past this
    // line; the stored flag stops repeats.
    if (!focusWhenUnlocked || visible == isVisible)
        return visible;
    platform::Process* process = GetProcess();
    BuildingBase* owner = ownerBuilding.Get();
    if (!process || !owner)
        return visible;
    const std::string focusedKey = StorageKeys::Focused(owner, GetGameObject().Name());
    platform::PreferencesStore& prefs = process->Prefs();
    if (prefs.GetInt(focusedKey, 0) != 1) {
        prefs.SetInt(focusedKey, 1);
        CameraFocusService::Of(*process).AddUnlockedArea(GetGameObject());
    }
    return visible;
}
