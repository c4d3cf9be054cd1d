/*
 * Runs the ordinary zone entry first, then shows the zone's name through the game manager while
 * the stored count is below the limit.
 */
#include "presentation/oil_camera_zone.h"

#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "frame/storage_keys.h"
#include "platform/core/math.h"
#include "platform/scene/process.h"

void OilCameraZone::OnTriggerEnter(platform::Collider& other) {
    CameraZone::OnTriggerEnter(other);
    platform::Process* process = GetProcess();
    if (!process || !IsPlayer(other) || zoneName.empty())
        return;
    const std::string key = StorageKeys::ZoneWritten(zoneName);
    const int32_t shown = process->Prefs().GetInt(key, 0);
    if (shown >= zoneMaxCount)
        return;
    if (GameManager* manager = Lazy::Of(*process).gameManager.Get())
        manager->Warning(zoneName);
    // With a limit of 3, entries at counts 0, 1 and 2 show the name; saturation keeps the count
    // from wrapping.
    process->Prefs().SetInt(key, platform::SaturatingAdd(shown, 1));
}
