#include "player/player_types.h"

#include "configurable/configurable_types.h"
#include "frame/frame_types.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/cameras/cameras_types.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/joystick.h"
#include "platform/media/media_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "player/character_creator.h"
#include "player/player.h"
#include "player/player_carry_product_sequencer.h"
#include "player/player_oil.h"
#include "player/player_oil_carry_product_sequencer.h"
#include "products/product_container.h"
#include "products/products_types.h"

using platform::Register;

void RegisterPlayerTypes() {
    platform::RegisterAnimationTypes();
    platform::RegisterCamerasTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterMediaTypes();
    RegisterConfigurableTypes();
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

    Register<PlayerOil>("PlayerOil", "Tarn.Engines.IAE.Base.PlayerOil")
        .Base<Player>()
        .Configurable()
        .Field("isJoystickEnabled", &PlayerOil::isJoystickEnabled)
        .Field("isShowingInterstitial", &PlayerOil::isShowingInterstitial)
        .Field("lerpChangeAngle", &PlayerOil::lerpChangeAngle)
        .PrivateField("_angle", &PlayerOil::mAngle)
        .Field("angleChangeInFrame", &PlayerOil::angleChangeInFrame)
        .Field("handTransform", &PlayerOil::handTransform)
        .Field("arrow", &PlayerOil::arrow)
        .Field("Container", &PlayerOil::Container)
        .Field("initialPos", &PlayerOil::initialPos)
        .Field("midPosition", &PlayerOil::midPosition)
        .Field("forkliftSidePosition", &PlayerOil::forkliftSidePosition)
        .Operation("SetCapacity", &PlayerOil::SetCapacity)
        .Operation("SetSpeed", &PlayerOil::SetSpeed)
        .Operation("EnableJoystick", &PlayerOil::EnableJoystick)
        .Operation("DisableJoystick", &PlayerOil::DisableJoystick)
        .Operation("Deactivate", &PlayerOil::Deactivate)
        .Operation("Activate", &PlayerOil::Activate);

    Register<PlayerCarryProductSequencer>("PlayerCarryProductSequencer",
                                          "Tarn.Engines.IAE.Main.PlayerCarryProductSequencer")
        .Base<CarryProductSequencer>()
        .Field("isLeaning", &PlayerCarryProductSequencer::isLeaning)
        .Field("leanCurve", &PlayerCarryProductSequencer::leanCurve)
        .Field("leanConstant", &PlayerCarryProductSequencer::leanConstant);

    Register<PlayerOilCarryProductSequencer>("PlayerOilCarryProductSequencer",
                                             "PlayerOilCarryProductSequencer")
        .Base<CarryProductSequencer>()
        .Field("isLeaning", &PlayerOilCarryProductSequencer::isLeaning)
        .Field("leanCurve", &PlayerOilCarryProductSequencer::leanCurve)
        .Field("leanConstant", &PlayerOilCarryProductSequencer::leanConstant)
        .Field("horizontalLeanConstant", &PlayerOilCarryProductSequencer::horizontalLeanConstant)
        .Field("squishAmount", &PlayerOilCarryProductSequencer::squishAmount)
        .Field("horizontalLeanVariable", &PlayerOilCarryProductSequencer::horizontalLeanVariable)
        .Field("frontStacking", &PlayerOilCarryProductSequencer::frontStacking)
        .Field("playerSpeed", &PlayerOilCarryProductSequencer::playerSpeed)
        .Field("isRolling", &PlayerOilCarryProductSequencer::isRolling)
        .Operation("ChangeEmployeeCapacity", &PlayerOilCarryProductSequencer::ChangeEmployeeCapacity);

    Register<CharacterCreator>("CharacterCreator", "CharacterCreator")
        .RequiresField("playerTemplate")
        .Field("playerTemplate", &CharacterCreator::playerTemplate)
        .Field("vCamPlayer", &CharacterCreator::vCamPlayer)
        .Field("animatorController", &CharacterCreator::animatorController);
}
