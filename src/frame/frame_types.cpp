/*
 * Ties authored names to members of the frame's components, so fields and operations can be
 * reached by string. The engine types those fields refer to are registered first, then the
 * components themselves. The strings are separate from the C++ names, so renaming a member leaves
 * its authored name unchanged.
 */
#include "frame/frame_types.h"

#include "frame/game_manager.h"
#include "frame/main_hud.h"
#include "frame/resolution_limitter.h"
#include "frame/slowmo_toggler.h"
#include "frame/storable_behaviour.h"
#include "frame/tarn_audio_source.h"
#include "platform/cameras/cameras_types.h"
#include "platform/media/media_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/ui/ui_types.h"

using platform::Register;

void RegisterFrameTypes() {
    // The widgets, cameras and sound sources the frame's fields point at.
    platform::RegisterUiTypes();
    platform::RegisterCamerasTypes();
    platform::RegisterMediaTypes();

    Register<TarnAudioSource>("TarnAudioSource", "TarnAudioSource")
        .Field("isMusic", &TarnAudioSource::isMusic);
    Register<GameManager>("GameManager", "GameManager")
        .Field("warningText", &GameManager::warningText)
        .Field("forkliftVCAM", &GameManager::forkliftVCAM)
        .Field("tarnAudioSource", &GameManager::tarnAudioSource)
        .Operation("OnGearChange", &GameManager::OnGearChange)
        .Operation("OnForkliftExit", &GameManager::OnForkliftExit);
    Register<MainHud>("MainHud", "MainHud")
        .Field("moneyText", &MainHud::moneyText)
        .Field("TankUI", &MainHud::TankUI)
        .Field("TankUIFill", &MainHud::TankUIFill)
        .Field("TankExclamation", &MainHud::TankExclamation);
    // The name Slowmo is bound to SlowmoToggled, which takes an int, not to the bool method
    // Slowmo.
    Register<SlowmoToggler>("SlowmoToggler", "SlowmoToggler")
        .Operation("Slowmo", &SlowmoToggler::SlowmoToggled);
    // Access to this private member relies on ResolutionLimitter naming RegisterFrameTypes a
    // friend, so the line must stay in this function.
    Register<ResolutionLimitter>("ResolutionLimitter", "ResolutionLimitter")
        .PrivateField("_maxWidth", &ResolutionLimitter::mMaxWidth);
    Register<StorableBehaviour>("StorableBehaviour", "Tarn.Engines.IAE.Base.StorableBehaviour")
        .Field("isPermanent", &StorableBehaviour::isPermanent);
}
