#pragma once

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class MoneyStackerGeneric;
class ProductContainerBase;
class ProductItem;

/// The harbour's state.
enum class CraneAreaState : int32_t { ShipParked = 0, ShipComing = 1, ShipLeft = 2 };

/// The harbour: ships come one after another, and a crane lifts barrels one at a time from the drop zone
/// onto the parked ship, each paying its price onto the money stack. From the second ship on, ships may be
/// VIP ships that bring a treasure chest.
class CraneArea : public platform::Component {
public:
    static constexpr const char* kArrivedShipCountKey = "arrivedShipCount";
    static constexpr const char* kVipShipCountKey = "vipShipCount";
    /// The chest's operation that takes its money amount, found by name.
    static constexpr const char* kChestAmountOperation = "SetMoneyAmount";
    /// Seconds between two turns of the harbour routine.
    static constexpr float kCycleSeconds = 0.1f;
    /// Seconds a lifted barrel takes to hang on the hook; a chest takes to grow.
    static constexpr float kHangSeconds = 0.2f;
    static constexpr float kChestGrowSeconds = 0.4f;
    /// A barrel's price is paid in this many ticks, kPayTickSeconds apart.
    static constexpr int kPayTicks = 10;
    static constexpr float kPayTickSeconds = 0.05f;

    CraneAreaState craneAreaState = CraneAreaState::ShipLeft;
    platform::Ref<platform::Transform> CraneRotator;
    platform::Ref<platform::Transform> CraneHook;
    /// Hook heights (local positions): raised, lowered at the drop zone, lowered at the ship.
    platform::Ref<platform::Transform> HookUpTransform;
    platform::Ref<platform::Transform> HookDownTransform;
    platform::Ref<platform::Transform> HookShipDownTransform;
    /// Crane orientations (local rotations) towards the ship and towards the drop zone.
    platform::Ref<platform::Transform> RotatorShipRotation;
    platform::Ref<platform::Transform> RotatorDropZoneRotation;
    /// Where a lifted barrel hangs (local position).
    platform::Ref<platform::Transform> BarrelOnHookTransform;
    platform::Ref<platform::GameObject> ShipTemplate;
    platform::Ref<platform::GameObject> VipShip;
    platform::Ref<platform::Transform> ShipInitTransform;
    platform::Ref<platform::Transform> ShipParkedTransform;
    platform::Ref<platform::Transform> ShipLeftTransform;
    platform::Ref<platform::GameObject> ActiveShip;
    /// The current ship's cargo: the first container among its children.
    platform::Ref<ProductContainerBase> ActiveShipContainer;
    /// Where the crane lifts from: the first container among the children, taken when first enabled.
    platform::Ref<ProductContainerBase> DropZoneContainer;
    /// Barrels a ship takes before leaving.
    float shipCapacity = 15.0f;
    platform::Ref<MoneyStackerGeneric> moneyStackerGeneric;
    /// Sailing times in and out, seconds.
    float ShipComeToHarbourTime = 8.0f;
    float ShipLeaveTime = 8.0f;
    /// Crane turn (with hook raise) and hook lowering times, seconds.
    float craneRotateTime = 1.0f;
    float craneHookDownTime = 0.5f;
    /// Chance that a ship after the second is a VIP ship.
    float vipProbability = 0.9f;
    bool isVip = false;
    platform::Ref<platform::GameObject> treasureChestTemplate;
    platform::Ref<platform::Transform> treasureChestInitTransform;
    /// The chest in the world; none once it is gone.
    platform::Ref<platform::GameObject> currentTreasureChest;
    int32_t treasureMoneyAmount = 1000;

    /// `_arrivedShipCount`: ships that have arrived, ever.
    int32_t ArrivedShipCount() const;
    void SetArrivedShipCount(int32_t count) const;
    /// `_vipShipCount`: VIP ships, ever.
    int32_t VipShipCount() const;
    void SetVipShipCount(int32_t count) const;

    /// Takes the drop zone and starts the harbour.
    void OnFirstEnable() override;

private:
    platform::Routine HarbourCR();
    platform::Routine ShipArrivesCR();
    platform::Routine MoveOneBarrelCR();
    void SendShipAway();
    void DropTreasureChest();
    void TurnCrane(const platform::Ref<platform::Transform>& rotation, float seconds);
    void MoveHook(const platform::Ref<platform::Transform>& height, float seconds);
    /// The barrel's price; 0, said once, for a barrel of no priced kind.
    int32_t PriceOf(const ProductItem& barrel);

    bool mReportedUnpriced = false;
    bool mReportedChestAmount = false;
};
