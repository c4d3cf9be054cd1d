/*
 * Runs the work loop shared by the robotic arms and moves barrels from the input hole into the
 * hand. WorkCycle sends an animation trigger only when the loop switches on or off, and a barrel
 * in _barrelItemOnHand, set by TakeTopIntoHand and cleared by EmptyHand, holds back the switch to
 * off.
 */
#include "factories/barrel_arm.h"

#include "platform/scene/tweens/tweens.h"
#include "product_definitions/product_item.h"
#include "products/inhole_product_container.h"

using namespace platform;

Routine BarrelArm::WorkCycle() {
    while (true) {
        if (HasWork()) {
            OnWorkFound();
            if (!handAnimPlaying) {
                handAnimPlaying = true;
                if (Animator* animator = roboticArmAnimator.Get())
                    animator->SetTrigger("OpenTrigger");
            }
        } else if (handAnimPlaying && !_barrelItemOnHand) {
            handAnimPlaying = false;
            if (Animator* animator = roboticArmAnimator.Get())
                animator->SetTrigger("CloseTrigger");
        }
        co_await wait::Seconds{kWorkCycle};
    }
}

ProductItem* BarrelArm::SettledTop() const {
    const InholeProductContainer* hole = inholeProductContainer.Get();
    if (!hole || hole->ProductCount() == 0)
        return nullptr;
    // Only the last barrel is looked at: while it is unsettled the answer is null, even if those
    // below have settled.
    ProductItem* top = hole->products.back().Get();
    return top && top->isStacked ? top : nullptr;
}

ProductItem* BarrelArm::TakeTopIntoHand() {
    InholeProductContainer* hole = inholeProductContainer.Get();
    if (!hole || hole->ProductCount() == 0)
        return nullptr;
    ProductItem* barrel = hole->UseProduct(hole->ProductCount() - 1, nullptr);
    if (!barrel)
        return nullptr;
    _barrelItemOnHand = barrel;
    Transform& t = barrel->GetTransform();
    t.SetParent(roboticHand.Get());
    // Ends tweens already moving the barrel, so they do not compete with the move into the hand.
    KillTweens(t);
    if (const Transform* placement = handPlacement.Get())
        TweenMove(t, placement->Position(), 0.1);
    return barrel;
}

Ref<ProductItem> BarrelArm::EmptyHand() {
    Ref<ProductItem> barrel = _barrelItemOnHand;
    _barrelItemOnHand = nullptr;
    return barrel;
}
