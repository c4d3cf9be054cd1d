/*
 * Moves oil from barrels into a stored tank count and turns that count into plastic rolls on a
 * pallet. Two routines started on first enable share the count: the arm's work loop, whose
 * animation events call Grab and then Release, adds oil through Empty, while Production takes it
 * out. The count lives in the process's preferences, not in a field, so a change is a read, a
 * write and then UpdateOilWeight to show the new level. Production makes no roll while
 * palletteContainer is unset.
 */
#include "factories/robotic_arm_plastic.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "factories/plastic_pallette.h"
#include "factories/stored_value.h"
#include "frame/storage_keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/inhole_product_container.h"
#include "products/product_container.h"

using namespace platform;

// An empty string marks the key as not built yet; once built it stays the same even if the parent
// is renamed.
const std::string& RoboticArmPlastic::VolumeKey() {
    if (mVolumeKey.empty()) {
        const Transform* parent = GetTransform().Parent();
        mVolumeKey =
            StorageKeys::SmallTankVolume(parent ? parent->GetGameObject().Name() : GetGameObject().Name());
    }
    return mVolumeKey;
}

// With maxVolume 200 and an oilPerPump of 50, a barrel grabbed at 199 leaves 249, which lies under
// the bound of 250 and reads back unclamped.
int RoboticArmPlastic::CurrentVolume() {
    // A barrel grabbed just below the top may carry the tank past it by one barrel's oil.
    const int most = std::max(0, maxVolume) + std::max(0, oilPerPump);
    return ReadStoredInt(*this, VolumeKey(), 0, 0, most, mReportedVolume);
}

void RoboticArmPlastic::SetCurrentVolume(int value) {
    WriteStoredInt(*this, VolumeKey(), value);
}

void RoboticArmPlastic::UpdateOilWeight() {
    if (Animator* animator = oilTankFillAnimator.Get()) {
        const float fill =
            maxVolume > 0 ? static_cast<float>(CurrentVolume()) / static_cast<float>(maxVolume) : 0.0f;
        animator->SetLayerWeight(1, fill);
    }
}

// The level is set first because the stored volume may already be above zero, and the pallet is
// made before Production starts looking for one.
void RoboticArmPlastic::OnFirstEnable() {
    UpdateOilWeight();
    if (!pallette)
        PalletteGrabbedCallback();
    StartRoutine(WorkCycle());
    StartRoutine(Production());
}

bool RoboticArmPlastic::HasWork() {
    const InholeProductContainer* hole = inholeProductContainer.Get();
    return hole && hole->ProductCount() > 0 && CurrentVolume() < maxVolume;
}

void RoboticArmPlastic::Grab() {
    GetLog().Info("GRAP CALLED");
    // An event fired twice must not drop the barrel already held.
    if (_barrelItemOnHand)
        return;
    if (CurrentVolume() >= maxVolume || !SettledTop())
        return;
    TakeTopIntoHand();
}

void RoboticArmPlastic::Release() {
    if (Ref<ProductItem> barrel = EmptyHand())
        StartRoutine(Empty(barrel));
}

// The oil counts at once, so the next Grab sees the new volume while the barrel is still
// shrinking. The Ref is taken by value because the coroutine outlives the call in Release, and it
// is tested again after the wait since the barrel may be gone by then.
Routine RoboticArmPlastic::Empty(Ref<ProductItem> barrel) {
    TweenScale(barrel->GetTransform(), glm::vec3(0.0f), 0.4).SetEase(Ease::InBack);
    SetCurrentVolume(CurrentVolume() + oilPerPump);
    UpdateOilWeight();
    co_await wait::Seconds{0.4};
    if (barrel) {
        if (World* world = GetWorld())
            world->Destroy(&barrel->GetGameObject());
    }
}

Routine RoboticArmPlastic::Production() {
    while (true) {
        // Waiting first means that each continue below leads back to a pause, so the loop cannot
        // spin. The pointers are fetched afterwards because they may change during the wait.
        co_await wait::Seconds{kProductionPause};
        ProductContainer* load = palletteContainer.Get();
        ProductDefinition* roll = plasticRollDefinition.Get();
        GameObject* machine = plasticMachine.Get();
        if (!load || !roll || !machine || CurrentVolume() < kOilPerRoll || !load->Available())
            continue;
        // No wait lies between the check and this write, so Empty cannot change the volume in
        // between. A volume of 20 drops to 0, while 19 skips the pass.
        SetCurrentVolume(CurrentVolume() - kOilPerRoll);
        UpdateOilWeight();
        if (Animator* animator = oilTankFillAnimator.Get())
            animator->SetTrigger("WorkTrigger");
        Ref<ProductItem> item = roll->Generate(machine->GetTransform());
        if (!item)
            continue;
        Transform& t = item->GetTransform();
        if (const Transform* from = plasticRollInitTransform.Get())
            t.SetLocalPosition(from->LocalPosition());
        if (plasticMachineDoor && plasticMachineDoorOpenTransform)
            TweenRotate(plasticMachineDoor->GetTransform(), plasticMachineDoorOpenTransform->Rotation(), 0.4);
        if (const Transform* to = plasticRollBeltEndTransform.Get())
            TweenLocalMove(t, to->LocalPosition(), 2.0);
        co_await wait::Seconds{1.0};
        if (plasticMachineDoor && plasticMachineDoorClosedTransform)
            TweenRotate(plasticMachineDoor->GetTransform(), plasticMachineDoorClosedTransform->Rotation(),
                        0.4);
        if (Animator* animator = oilTankFillAnimator.Get())
            animator->SetTrigger("IdleTrigger");
        // Both one-second waits together match the 2.0 seconds of the belt tween, so the roll is
        // at the end of the belt when it is pulled.
        co_await wait::Seconds{1.0};
        // The pallet may have been taken meanwhile: the roll goes onto the current one.
        if (!item)
            continue;
        if (ProductContainer* current = palletteContainer.Get())
            current->Pull(item.Get(), nullptr);
        else if (World* world = GetWorld())
            world->Destroy(&item->GetGameObject());
    }
}

// Without a template the current pallet and its container stay as they are.
void RoboticArmPlastic::PalletteGrabbedCallback() {
    World* world = GetWorld();
    GameObject* original = palletteTemplate.Get();
    Transform* spot = palletteGenTransform.Get();
    if (!world || !original) {
        WarnAbout(*this, "has no pallet template; no plastic pallet is made");
        return;
    }
    GameObject* made = world->Instantiate(*original, spot ? spot : &GetTransform());
    if (!made)
        return;
    // Inactive until its place, capacity and arm are set; the zero scale below is where the final
    // tween starts growing it.
    made->SetActive(false);
    Transform& t = made->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetRotation(spot ? spot->Rotation() : GetTransform().Rotation());
    t.SetLocalScale(glm::vec3(0.0f));
    auto* madePallette = made->GetComponent<PlasticPallette>();
    pallette = madePallette;
    if (madePallette) {
        madePallette->barrelCapacity = 6;
        madePallette->roboticArmPlastic = this;
    }
    // The pallet is a product of the machine's pallet stack, so the forklift can take it from there.
    ProductContainer* stack = nullptr;
    if (const Transform* parent = GetTransform().Parent()) {
        for (auto* candidate : parent->GetGameObject().GetComponentsInChildren<ProductContainer>(true)) {
            if (candidate->GetGameObject().CompareTag("Pallette")) {
                stack = candidate;
                break;
            }
        }
    }
    auto* item = made->GetComponent<ProductItem>();
    if (stack && item)
        stack->Pull(item, nullptr);
    else
        t.SetParent(&GetTransform());
    made->SetActive(true);
    TweenScale(t, glm::vec3(1.0f), 0.4).SetEase(Ease::OutBack);
    palletteContainer =
        madePallette ? madePallette->Load() : made->GetComponentInChildren<ProductContainer>(true);
}
