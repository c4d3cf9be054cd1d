/*
 * Runs a harbour crane: a ship sails in, barrels are lifted from the drop zone onto it one at a
 * time and paid for, and a full ship sails off to make room for the next. One endless routine
 * drives this and waits for each arrival and each barrel to finish, so these never overlap.
 * craneAreaState tells it whether to fetch a ship or load the one that is there. Scene objects may
 * vanish during a wait, so they are looked up again after it. The counts of arrived and VIP ships
 * live in the preferences and carry on from there.
 */
#include "logistics/crane_area.h"

#include <fmt/format.h>

#include "frame/camera_focus_service.h"
#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "money/money_stacker_generic.h"
#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/store/preferences_store.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

namespace {

// Without a process the count reads as 0, and WriteCount drops the value silently.
int32_t ReadCount(const Component& from, const char* key) {
    Process* process = from.GetProcess();
    return process ? process->Prefs().GetInt(key) : 0;
}

void WriteCount(const Component& from, const char* key, int32_t count) {
    if (Process* process = from.GetProcess())
        process->Prefs().SetInt(key, count);
}

}  // namespace

int32_t CraneArea::ArrivedShipCount() const {
    return ReadCount(*this, kArrivedShipCountKey);
}
void CraneArea::SetArrivedShipCount(int32_t count) const {
    WriteCount(*this, kArrivedShipCountKey, count);
}
int32_t CraneArea::VipShipCount() const {
    return ReadCount(*this, kVipShipCountKey);
}
void CraneArea::SetVipShipCount(int32_t count) const {
    WriteCount(*this, kVipShipCountKey, count);
}

// The routine starts even when the container is missing: ships still come and park, but no barrel
// is moved.
void CraneArea::OnFirstEnable() {
    DropZoneContainer = GetComponentInChildren<ProductContainerBase>(true);
    if (!DropZoneContainer)
        GetLog().Error(
            fmt::format("[TARN] CraneArea '{}' has no drop zone container", GetGameObject().Name()));
    StartRoutine(HarbourCR());
}

// Fullness is tested before a barrel is moved. With a capacity of 4, a ship holding 3 gets one
// more, and the next pass sends it away. The pause at the end of each pass keeps the loop from
// spinning when there is nothing to do.
Routine CraneArea::HarbourCR() {
    while (true) {
        if (craneAreaState == CraneAreaState::ShipLeft) {
            co_await ShipArrivesCR();
        } else if (craneAreaState == CraneAreaState::ShipParked) {
            ProductContainerBase* cargo = ActiveShipContainer.Get();
            ProductContainerBase* dropZone = DropZoneContainer.Get();
            // A ship whose cargo is gone cannot be loaded any more: it leaves like a full one.
            if (!cargo || static_cast<float>(cargo->ProductCount()) >= shipCapacity)
                SendShipAway();
            else if (dropZone && dropZone->ProductCount() > 0)
                co_await MoveOneBarrelCR();
        }
        co_await wait::Seconds{kCycleSeconds};
    }
}

Routine CraneArea::ShipArrivesCR() {
    World* world = GetWorld();
    Process* process = GetProcess();
    if (!world || !process)
        co_return;

    // Which ship: the first never a VIP ship, the second always, later ones by chance.
    const float roll = process->GetRandom().Value();
    // Stored before the ship exists, so an arrival that fails for want of a template uses up its
    // number too. The saturating add keeps the count at its maximum instead of overflowing.
    const int32_t number = SaturatingAdd(ArrivedShipCount(), 1);
    SetArrivedShipCount(number);
    // The second ship is compared with 0 instead of the roll, so any vipProbability above 0 makes
    // it a VIP ship. Later ships need a roll below the probability: with 0.3, a roll of 0.2 is a
    // VIP ship and 0.3 is not.
    isVip = number > 1 && vipProbability > (number == 2 ? 0.0f : roll);
    if (isVip)
        SetVipShipCount(SaturatingAdd(VipShipCount(), 1));
    const GameObject* shipTemplate = (isVip ? VipShip : ShipTemplate).Get();
    const Transform* from = ShipInitTransform.Get();
    if (!shipTemplate || !from) {
        GetLog().Error(fmt::format("[TARN] CraneArea '{}' has no {} or no ShipInitTransform; no ship comes",
                                   GetGameObject().Name(), isVip ? "VipShip" : "ShipTemplate"));
        // Waiting as long as a ship would keeps the routine from spinning.
        co_await wait::Seconds{ShipComeToHarbourTime};
        // The state is still ShipLeft, so the harbour routine tries again with the next number.
        co_return;
    }
    GameObject* ship = world->Instantiate(*shipTemplate, from->Position(), from->Rotation(), &GetTransform());
    ActiveShip = ship;

    // Sailing in.
    if (const Transform* parked = ShipParkedTransform.Get(); ship && parked) {
        TweenMove(ship->GetTransform(), parked->Position(), ShipComeToHarbourTime).SetEase(Ease::InOutSine);
        TweenRotate(ship->GetTransform(), parked->Rotation(), ShipComeToHarbourTime).SetEase(Ease::InOutSine);
    }
    // Lasts as long as the two tweens, so the ship is in place when it is declared parked. Without
    // a ShipParkedTransform it stays where it appeared and parks after the same time.
    co_await wait::Seconds{ShipComeToHarbourTime};

    // Parked.
    GameObject* arrived = ActiveShip.Get();
    // If the ship was destroyed on its way in, this becomes null, and the harbour routine then
    // clears the berth as it does for a full ship.
    ActiveShipContainer = arrived ? arrived->GetComponentInChildren<ProductContainerBase>(true) : nullptr;
    craneAreaState = CraneAreaState::ShipParked;
    // A chest from an earlier VIP ship that is still there is kept, and no second one is dropped.
    if (isVip && !currentTreasureChest)
        DropTreasureChest();
    if (number == 2) {
        if (GameManager* manager = Lazy::Of(*this).gameManager.Get())
            manager->Warning("VIP SHIP ARRIVED");
        CameraFocusService& focus = CameraFocusService::Of(*process);
        focus.AddUnlockedArea(arrived);
        if (Transform* chestPlace = treasureChestInitTransform.Get())
            focus.AddUnlockedArea(chestPlace->GetGameObject());
    }
}

void CraneArea::DropTreasureChest() {
    World* world = GetWorld();
    const GameObject* chestTemplate = treasureChestTemplate.Get();
    Transform* place = treasureChestInitTransform.Get();
    if (!world || !chestTemplate || !place)
        return;
    GameObject* chest = world->Instantiate(*chestTemplate, place);
    if (!chest)
        return;
    bool amountSet = false;
    // The operation is looked up by name on each component, so this code needs no knowledge of the
    // chest's class. The first component that has it receives the amount and ends the search.
    for (const std::unique_ptr<Component>& component : chest->Components()) {
        if (const OperationInfo* operation =
                component->GetType().FindOperation(kChestAmountOperation, true)) {
            operation->call(component->GetType().fromObject(component.get()), treasureMoneyAmount);
            amountSet = true;
            break;
        }
    }
    if (!amountSet && !mReportedChestAmount) {
        mReportedChestAmount = true;
        GetLog().Warning(fmt::format("[TARN] Treasure chest '{}' has no {}; it keeps its own amount",
                                     chest->Name(), kChestAmountOperation));
    }
    Transform& chestTransform = chest->GetTransform();
    // Has to come before the detach: under its parent, zero means the marked place, while without
    // a parent it would mean the world's origin.
    chestTransform.SetLocalPosition(glm::vec3(0.0f));
    chestTransform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    chest->SetParent(nullptr);
    chest->SetActive(true);
    // Set to zero in the same call that activates the chest, so it grows from nothing and is not
    // first seen at full size.
    chestTransform.SetLocalScale(glm::vec3(0.0f));
    TweenScale(chestTransform, 1.0f, kChestGrowSeconds);
    currentTreasureChest = chest;
}

Routine CraneArea::MoveOneBarrelCR() {
    // To the drop zone, hook down.
    MoveHook(HookUpTransform, craneRotateTime);
    TurnCrane(RotatorDropZoneRotation, craneRotateTime);
    // Hook and crane move at the same time for the same duration, so one wait covers both.
    co_await wait::Seconds{craneRotateTime};
    MoveHook(HookDownTransform, craneHookDownTime);
    co_await wait::Seconds{craneHookDownTime};

    // Lift the top barrel, if one is still there after the waits.
    Ref<ProductItem> barrel;
    // The last index is the top barrel: with 3 in the zone, number 2 is taken. The count is
    // checked again because the zone may have been emptied during the waits.
    if (ProductContainerBase* dropZone = DropZoneContainer.Get(); dropZone && dropZone->ProductCount() > 0)
        barrel = dropZone->UseProduct(dropZone->ProductCount() - 1, &GetGameObject());
    // As a child of the hook the barrel follows every later crane movement. Without a hook it is
    // not attached, but it is still delivered and paid.
    if (ProductItem* lifted = barrel.Get(); lifted && CraneHook) {
        Transform& barrelTransform = lifted->GetTransform();
        barrelTransform.SetParent(CraneHook.Get());
        if (const Transform* hang = BarrelOnHookTransform.Get())
            TweenLocalMove(barrelTransform, hang->LocalPosition(), kHangSeconds);
    }
    MoveHook(HookUpTransform, craneRotateTime);
    // With nothing lifted, the crane stays turned to the drop zone and the hook finishes rising by
    // itself.
    if (!barrel)
        co_return;
    TurnCrane(RotatorShipRotation, craneRotateTime);
    co_await wait::Seconds{craneRotateTime};
    MoveHook(HookShipDownTransform, craneHookDownTime);
    co_await wait::Seconds{craneHookDownTime};

    // Onto the ship, and paid.
    ProductItem* delivered = barrel.Get();
    if (!delivered)
        co_return;
    // Read first, because the barrel is handed over or destroyed in the next step. A barrel that
    // finds no cargo container is destroyed but still paid.
    const int32_t price = PriceOf(*delivered);
    if (ProductContainerBase* cargo = ActiveShipContainer.Get())
        cargo->Pull(delivered, &GetGameObject());
    else
        delivered->GetGameObject().GetWorld()->Destroy(&delivered->GetGameObject());
    // The price is paid in equal parts spread over time, and the next barrel waits until the last
    // part. The stack is fetched for each part, so losing it midway skips the payments but not the
    // waits.
    for (int tick = 0; tick < kPayTicks; ++tick) {
        if (MoneyStackerGeneric* stack = moneyStackerGeneric.Get())
            stack->AddMoney(price / kPayTicks);
        co_await wait::Seconds{kPayTickSeconds};
    }
}

void CraneArea::SendShipAway() {
    // State and references are reset before anything can return early, so the next ship can come
    // even if this one is already gone or still sailing out.
    craneAreaState = CraneAreaState::ShipLeft;
    GameObject* ship = ActiveShip.Get();
    ActiveShip = nullptr;
    ActiveShipContainer = nullptr;
    if (!ship)
        return;
    const Transform* gone = ShipLeftTransform.Get();
    World* world = GetWorld();
    if (!gone || !world) {
        if (world)
            world->Destroy(ship);
        return;
    }
    // The callback runs much later, so it holds a reference it can test and not a bare pointer to
    // a ship that may be destroyed by then.
    Ref<GameObject> leaving = ship;
    TweenMove(ship->GetTransform(), gone->Position(), ShipLeaveTime).SetEase(Ease::InOutSine);
    TweenRotate(ship->GetTransform(), gone->Rotation(), ShipLeaveTime)
        .SetEase(Ease::InOutSine)
        .OnComplete([leaving, world] {
            if (GameObject* done = leaving.Get()) {
                // The callback hangs on the rotation alone; the movement of equal length may still
                // be active, so it is stopped before its target goes.
                KillTweens(*done);
                world->Destroy(done);
            }
        });
}

// The marker's local rotation is applied as it is, so marker and rotator need equally oriented
// parents for the crane to match it. If either is missing nothing turns, but the callers still
// wait the full time.
void CraneArea::TurnCrane(const Ref<Transform>& rotation, float seconds) {
    Transform* rotator = CraneRotator.Get();
    const Transform* to = rotation.Get();
    if (rotator && to)
        TweenLocalRotate(*rotator, to->LocalRotation(), seconds).SetEase(Ease::InOutSine);
}

void CraneArea::MoveHook(const Ref<Transform>& height, float seconds) {
    Transform* hook = CraneHook.Get();
    const Transform* to = height.Get();
    if (hook && to)
        TweenLocalMove(*hook, to->LocalPosition(), seconds);
}

int32_t CraneArea::PriceOf(const ProductItem& barrel) {
    const ProductDefinitionBase* definition = barrel.definition.Get();
    // The type is checked first because the static_cast does not check it. A missing definition
    // and one without a price both end in the warning below, given once per crane, and a price of
    // 0.
    if (definition && definition->GetType().IsA(TypeOf<PricedProductDefinition>()))
        return static_cast<const PricedProductDefinition*>(definition)->price;
    if (!mReportedUnpriced) {
        mReportedUnpriced = true;
        GetLog().Warning(fmt::format("[TARN] CraneArea '{}' loaded a barrel of no priced kind; it pays 0",
                                     GetGameObject().Name()));
    }
    return 0;
}
