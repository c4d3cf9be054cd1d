#include "factories/plastic_pallette.h"

#include "factories/robotic_arm_plastic.h"
#include "factories/stored_value.h"
#include "platform/media/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "product_definitions/product_item.h"
#include "products/product_capacity_canvas.h"
#include "products/product_container.h"

using namespace platform;

namespace {

/// The zone's container: on the zone's object, else the first among its children.
ProductContainer* ZoneContainer(GameObject& zone) {
    if (auto* own = zone.GetComponent<ProductContainer>())
        return own;
    return zone.GetComponentInChildren<ProductContainer>(true);
}

}  // namespace

Routine PlasticPallette::ContactReaction(Ref<GameObject> other) {
    if (!other || !other->CompareTag("DropZonePlastic") || mUnloading)
        co_return;
    ProductContainer* target = ZoneContainer(*other);
    if (!target) {
        WarnAbout(*this, "met a plastic drop zone without a container; it keeps its rolls");
        co_return;
    }
    // One unloading per pallet: a second contact, or the forks working the same rolls, must not move a roll
    // twice or take from an emptied pallet.
    mUnloading = true;
    Ref<ProductContainer> zone(target);
    while (true) {
        ProductContainer* load = Load();
        if (!load || load->ProductCount() == 0 || !zone)
            break;
        ProductItem* roll = load->UseProduct(load->ProductCount() - 1, nullptr);
        if (!roll)
            break;
        zone->Pull(roll, nullptr);
        PlayHaptic(*this, HapticKind::Light);
        co_await wait::Seconds{kUnloadStep};
    }
    if (Transform* parent = GetTransform().Parent()) {
        if (auto* collider = parent->GetGameObject().GetComponent<BoxCollider>())
            collider->SetEnabled(true);
    }
    TweenScale(GetTransform(), glm::vec3(0.0f), kShrinkDuration).SetEase(Ease::InBack);
    co_await wait::Seconds{kShrinkDuration};
    LeaveHolder();
    if (World* world = GetWorld())
        world->Destroy(&GetGameObject());
}

void PlasticPallette::LeaveHolder() {
    ProductItem* self = GetComponent<ProductItem>();
    if (!self)
        return;
    for (Transform* up = GetTransform().Parent(); up; up = up->Parent()) {
        if (auto* holder = up->GetGameObject().GetComponent<ProductContainerBase>()) {
            if (holder->UseProduct(self, nullptr))
                return;
        }
    }
}

void PlasticPallette::PalletteGrabbed() {
    if (auto* canvas = GetComponentInChildren<ProductCapacityCanvas>(true))
        TweenScale(canvas->GetTransform(), glm::vec3(0.0f), 0.4).SetEase(Ease::InBack);
    // The arm is told at once, not when the shrink ends: a killed tween must not stop production for good.
    if (RoboticArmPlastic* arm = roboticArmPlastic.Get())
        arm->PalletteGrabbedCallback();
    else
        WarnAbout(*this, "was taken without an arm to replace it");
}
