#include "player/player_types.h"

#include "frame/frame_types.h"
#include "platform/animation/animation_types.h"
#include "platform/physics/physics_types.h"
#include "platform/presentation/presentation_types.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation/joystick.h"
#include "platform/reflection/type_info.h"
#include "player/player.h"
#include "products/products_types.h"

using platform::Register;

void RegisterPlayerTypes() {
    platform::RegisterAnimationTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterPresentationTypes();
    RegisterFrameTypes();
    RegisterProductsTypes();

    Register<Player>("Player", "Tarn.Engines.IAE.Base.Player")
        .Field("animator", &Player::animator)
        .Field("rbody", &Player::rbody)
        .Field("joystick", &Player::joystick)
        .Field("permanentPosition", &Player::permanentPosition)
        .Field("speed", &Player::speed)
        .Field("currentSpeed", &Player::currentSpeed)
        .Field("acceleration", &Player::acceleration)
        .Field("angle", &Player::angle);
}
