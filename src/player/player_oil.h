#pragma once

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "player/player.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ProductContainer;

/// The game's player: walks relative to the main camera, turns stiffly while it carries, starts where the
/// game's progress puts it, and is switched off while it sits in a vehicle. Registers itself as the scene's
/// player on creation.
class PlayerOil : public Player {
public:
    /// Stored remaining price of the harbour's barrel generator site (0 once it is paid and built).
    static constexpr const char* kBarrelGeneratorMoneyKey =
        "HarbourBase_mirel_2_BarrelGenerator_interactor_money";
    /// Stored remaining price of the harbour's first production line site.
    static constexpr const char* kProductionLineMoneyKey =
        "HarbourBase_mirel_2_ProductionLine1_interactor_money";
    /// A loaded player ignores wanted turns of at most this many degrees per frame.
    static constexpr float kLoadedTurnDeadZone = 4.0f;

    /// The player reacts to the joystick; closed during camera flights and while in a vehicle.
    bool isJoystickEnabled = true;
    /// Set while an interstitial is on screen, by the ad manager.
    bool isShowingInterstitial = false;
    /// This frame's wanted turn while carrying, degrees; read by the stack's sway.
    float lerpChangeAngle = 0.0f;
    /// Fixed turn step per frame while carrying, degrees.
    float angleChangeInFrame = 2.0f;
    /// Where hand-held tools attach; none means the player's own transform.
    platform::Ref<platform::Transform> handTransform;
    /// The guidance arrow's object; its GuideArrow component is told where to point.
    platform::Ref<platform::GameObject> arrow;
    /// The carried stack on the same object, found when first enabled.
    platform::Ref<ProductContainer> Container;
    /// Start position before any progress.
    glm::vec3 initialPos{-18.278223f, -0.0199999809f, -87.0636902f};
    /// Start position with one of the two harbour sites paid.
    glm::vec3 midPosition{-8.26474762f, -0.0199999809f, -83.9875946f};
    /// Start position with both harbour sites paid.
    glm::vec3 forkliftSidePosition{17.8340054f, -0.0199999809f, -74.7320099f};

    /// The heading this class walks by, degrees in joystick terms (0 = stick right, 90 = stick up).
    float Heading() const { return mAngle; }

    /// The stored position ("PlayerPosition"), `initialPos` when absent or unreadable. Stored on focus loss
    /// but never used to place the player: the start position follows the progress instead.
    glm::vec3 permanetPosition() override;

    /// Upgrade level 1, 2 or 3: the carried stack holds 6, 8 or 10. Other levels are ignored.
    virtual void SetCapacity(int level);
    /// Upgrade level 1, 2 or 3: top speed 6, 6.5 or 7.5 units per second. Other levels are ignored.
    virtual void SetSpeed(int level);

    /// `handTransform` if it is set, else the player's own transform.
    platform::Transform& GetHandTransform();
    /// The carried stack: `Container`, else the product container on the same object.
    ProductContainer* CarriedContainer();
    /// Points the guidance arrow at `target`; nothing without an arrow object or its GuideArrow.
    void SetArrowTarget(platform::Transform* target);
    /// Opens the joystick gate.
    void EnableJoystick();
    /// Closes the joystick gate: the player slows down and stands.
    void DisableJoystick();
    /// For climbing into a vehicle: stops the player's routines, closes the joystick, switches the capsule
    /// off, makes the body kinematic and hides the skinned mesh.
    void Deactivate();
    /// For climbing out: joystick, capsule, physics and mesh back on (stopped routines stay stopped).
    void Activate();

    /// Registers as the scene's player and finds the scene's joystick widget.
    void OnCreate() override;
    /// Finds animator, body and container, takes the start position by the progress, and follows the
    /// camera flights with the joystick gate.
    void OnFirstEnable() override;
    /// Walks, with the stiff turn while carrying.
    void OnUpdate() override;

private:
    friend void RegisterPlayerTypes();

    /// The start position by the two stored site prices: neither paid, one, or both.
    glm::vec3 StartPosition() const;
    /// True while the carried stack holds a product.
    bool IsCarrying();

    float mAngle = 0.0f;
    platform::ScopedConnection mTransitionStarted;
    platform::ScopedConnection mTransitionFinished;
};
