/*
 * Runs the type registration of each engine module and then of each game subsystem, in one fixed
 * sequence. It holds no state and gets no result back from the calls, so the order of the lines is
 * the only thing that expresses which module may rely on another.
 */
#include "app/game_types.h"

#include "actors/actors_types.h"
#include "ads/ads_types.h"
#include "configurable/configurable_types.h"
#include "construction/construction_types.h"
#include "employees/employees_types.h"
#include "factories/factories_types.h"
#include "frame/frame_types.h"
#include "fuel/fuel_types.h"
#include "money/money_types.h"
#include "oilfield/oilfield_types.h"
#include "platform/animation/animation_types.h"
#include "platform/cameras/cameras_types.h"
#include "platform/media/media_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_types.h"
#include "platform/ui/ui_types.h"
#include "player/player_types.h"
#include "presentation/presentation_types.h"
#include "products/products_types.h"
#include "sdk/sdk_types.h"
#include "upgrades/upgrades_types.h"

namespace app {

void RegisterGameTypes() {
    // The engine modules first: game classes refer to their components.
    platform::RegisterPhysicsTypes();
    platform::RegisterNavigationTypes();
    platform::RegisterAnimationTypes();
    platform::RegisterCamerasTypes();
    platform::RegisterUiTypes();
    platform::RegisterMediaTypes();
    // Then each subsystem, in dependency order.
    RegisterFrameTypes();
    RegisterConfigurableTypes();
    // Registration here can count only on the calls above it: products come before actors, so
    // product types cannot need actor types to be registered already. A new subsystem needs its
    // header included and its call placed below those it depends on; the includes are alphabetical
    // and are no guide to that.
    RegisterProductsTypes();
    RegisterActorsTypes();
    RegisterPlayerTypes();
    RegisterConstructionTypes();
    RegisterOilfieldTypes();
    RegisterMoneyTypes();
    RegisterFactoriesTypes();
    RegisterFuelTypes();
    RegisterEmployeesTypes();
    RegisterUpgradesTypes();
    RegisterPresentationTypes();
    RegisterAdsTypes();
    RegisterSdkTypes();
}

}  // namespace app
