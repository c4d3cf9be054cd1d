#pragma once

#include "platform/animation/animator.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class InholeProductContainer;
class ProductItem;

/// What both robotic arms share: an input hole of barrels, a hand, and a work loop that is the arm's own
/// animation, switched on and off by triggers, whose events call Grab and Release.
class BarrelArm : public platform::Component {
public:
    platform::Ref<InholeProductContainer> inholeProductContainer;
    /// The barrel in the hand.
    platform::Ref<ProductItem> _barrelItemOnHand;
    /// The hand; a grabbed barrel becomes its child.
    platform::Ref<platform::Transform> roboticHand;
    /// Where a grabbed barrel sits in the hand.
    platform::Ref<platform::Transform> handPlacement;
    /// Oil per barrel.
    int oilPerPump = 10;
    /// The work loop animation is on.
    bool handAnimPlaying = false;
    /// On the arm's own object: its track events reach Grab and Release.
    platform::Ref<platform::Animator> roboticArmAnimator;

    /// Seconds between two work-cycle checks.
    static constexpr double kWorkCycle = 1.0;

    virtual void Grab() = 0;
    virtual void Release() = 0;

protected:
    /// Once per second for ever: the loop goes on while `HasWork`, and off once there is none and the hand
    /// is empty.
    platform::Routine WorkCycle();
    /// Whether the loop should run now.
    virtual bool HasWork() = 0;
    /// Called each cycle that finds work.
    virtual void OnWorkFound() {}
    /// The hole's top barrel, if it has settled; none for an empty hole.
    ProductItem* SettledTop() const;
    /// Takes the hole's top barrel into the hand; none when the hole is empty.
    ProductItem* TakeTopIntoHand();
    /// Empties the hand, returning what it held.
    platform::Ref<ProductItem> EmptyHand();
};
