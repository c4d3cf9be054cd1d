/*
 * Describes the player's component types to the reflection registry and adds a scene rule for the
 * player's start positions. RegisterPlayerTypes first runs the registrations of the modules it
 * builds on, then binds names to member pointers for the player classes, the two carried-stack
 * sequencers and the character creator. The rule is attached to PlayerOil there: it stands a
 * capsule at each configured start and looks through the scene for a solid collider that overlaps
 * it. What it finds comes back as findings of warning severity and changes nothing in the scene.
 */
#include "player/player_types.h"

#include <utility>

#include <fmt/format.h>

#include "configurable/configurable_types.h"
#include "frame/frame_types.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/cameras/cameras_types.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/media/joystick.h"
#include "platform/media/media_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "player/character_creator.h"
#include "player/player.h"
#include "player/player_carry_product_sequencer.h"
#include "player/player_oil.h"
#include "player/player_oil_carry_product_sequencer.h"
#include "products/product_container.h"
#include "products/products_types.h"

using platform::Register;

namespace {

// The player's body at a start position: feet on the point, a core from knee to chest height. Ground slabs
// under the feet do not reach it; a wall, a building or a tank standing there does.
constexpr float kBodyLow = 0.5f;
// For initialPos, with y near -0.02, the capsule's two points lie at about 0.48 and 1.48. Taking
// the radius of 0.3 off the lower one leaves about 0.18, still above a slab whose top is at 0.
constexpr float kBodyHigh = 1.5f;
constexpr float kBodyRadius = 0.3f;

// An object's own flag is not enough: one that is active itself but sits under a switched-off
// parent does not take part in the scene, so the whole chain up to the root is tested.
bool ActiveUpwards(const platform::GameObject& object) {
    for (const platform::GameObject* holder = &object; holder; holder = holder->Parent()) {
        if (!holder->ActiveSelf())
            return false;
    }
    return true;
}

// A player placed inside a solid collider cannot walk out of it.
void CheckStartPositionsAreClear(const platform::Component& component, const platform::RuleScope& scope,
                                 std::vector<platform::RuleFinding>& findings) {
    // The cast holds because this check is registered on PlayerOil alone; attaching it to another
    // type would make it invalid.
    const auto& player = static_cast<const PlayerOil&>(component);
    // The strings must match the names registered for these fields, since they also form the path
    // in the finding.
    const std::pair<const char*, glm::vec3> starts[] = {
        {"initialPos", player.initialPos},
        {"midPosition", player.midPosition},
        {"forkliftSidePosition", player.forkliftSidePosition}};
    for (const auto& [field, at] : starts) {
        const platform::WorldShape body = platform::WorldShape::Capsule(
            at + glm::vec3(0.0f, kBodyLow, 0.0f), at + glm::vec3(0.0f, kBodyHigh, 0.0f), kBodyRadius);
        // Holds the name of the first collider's object found and doubles as the stop flag: the
        // visitor returns nothing that could end the walk, so later objects just return early.
        std::string blocker;
        platform::ForEachObjectIn(scope.sceneRoots, [&](const platform::GameObject& object) {
            // Objects with a Rigidbody on or above them are passed over, because a body can move
            // away from the spot. This also keeps the player's own capsule from being reported
            // when the player carries a body.
            if (!blocker.empty() || !ActiveUpwards(object) ||
                object.GetComponentInParent<platform::Rigidbody>())
                return;
            for (const platform::Collider* collider : object.GetComponents<platform::Collider>()) {
                // Triggers report contact without blocking movement, and a disabled collider does
                // not collide, so neither can trap the player.
                if (collider->isTrigger || !collider->Enabled())
                    continue;
                const platform::WorldShape shape = collider->ComputeWorldShape();
                // A shape with non-finite numbers has no meaningful overlap, so it is skipped
                // rather than compared.
                if (platform::IsFinite(shape) && platform::Overlaps(shape, body)) {
                    blocker = object.Name();
                    return;
                }
            }
        });
        if (!blocker.empty()) {
            // One finding at most per start position, so a player with all three blocked yields
            // three, each naming its field and the first blocker.
            findings.push_back({fmt::format("fields/{}", field),
                                fmt::format("PlayerOil would start at '{}' inside the solid collider of '{}'",
                                            field, blocker)});
        }
    }
}

}  // namespace

// The other modules' registrations come first because the types below use their classes as bases
// and field types. Player likewise precedes PlayerOil, which names it as its base.
void RegisterPlayerTypes() {
    platform::RegisterAnimationTypes();
    platform::RegisterCamerasTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterMediaTypes();
    RegisterConfigurableTypes();
    RegisterFrameTypes();
    RegisterProductsTypes();

    // The strings are names of their own, separate from the C++ identifiers: renaming a member
    // leaves them alone, while editing a string changes the name the field is registered under.
    Register<Player>("Player", "Tarn.Engines.IAE.Base.Player")
        .Field("animator", &Player::animator)
        .Field("rbody", &Player::rbody)
        .Field("joystick", &Player::joystick)
        .Field("permanentPosition", &Player::permanentPosition)
        .Field("speed", &Player::speed)
        .Field("currentSpeed", &Player::currentSpeed)
        .Field("acceleration", &Player::acceleration)
        .Field("angle", &Player::angle);

    // The pointer to the private mAngle compiles because PlayerOil declares this function a
    // friend. It is registered as "_angle", apart from the "angle" that Player registers.
    // SetCapacity and SetSpeed are virtual, so a call through their member pointers reaches an
    // override in a derived class.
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
        .RequiresCheck("start positions clear of solid colliders", CheckStartPositionsAreClear,
                       platform::RuleSeverity::Warning)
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

    // Running state is registered beside the tuning values: horizontalLeanVariable and playerSpeed
    // are rewritten by the physics step while the player walks, so a value set for them is just a
    // starting point. ChangeEmployeeCapacity adds 5 to its argument, so level 2 asks for a
    // capacity of 7.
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

    // Of the three fields, only playerTemplate is declared as required.
    Register<CharacterCreator>("CharacterCreator", "CharacterCreator")
        .RequiresField("playerTemplate")
        .Field("playerTemplate", &CharacterCreator::playerTemplate)
        .Field("vCamPlayer", &CharacterCreator::vCamPlayer)
        .Field("animatorController", &CharacterCreator::animatorController);
}
