#include "logistics/logistics_types.h"

#include "frame/frame_types.h"
#include "logistics/crane_area.h"
#include "logistics/hangar.h"
#include "logistics/truck_area.h"
#include "money/money_stacker_generic.h"
#include "money/money_types.h"
#include "platform/animation/animation_types.h"
#include "platform/cameras/cameras_types.h"
#include "platform/scene/reflection/type_info.h"
#include "products/product_container_base.h"
#include "products/products_types.h"

using platform::Register;

void RegisterLogisticsTypes() {
    platform::RegisterAnimationTypes();
    platform::RegisterCamerasTypes();
    RegisterFrameTypes();
    RegisterProductsTypes();
    RegisterMoneyTypes();

    Register<TruckArea>("TruckArea", "TruckArea")
        .PrivateField("_container", &TruckArea::mContainer)
        .PrivateField("_truckAvailable", &TruckArea::mTruckAvailable)
        .Field("MoneyStackerGeneric", &TruckArea::moneyStacker)
        .Field("truckCapacity", &TruckArea::truckCapacity)
        .Field("truck", &TruckArea::truck)
        .Field("truckStartTransform", &TruckArea::truckStartTransform)
        .Field("truckEndTransform", &TruckArea::truckEndTransform)
        .RequiresField("MoneyStackerGeneric")
        .RequiresField("truck")
        .RequiresField("truckStartTransform")
        .RequiresField("truckEndTransform");
    Register<CraneArea>("CraneArea", "CraneArea")
        .Field("craneAreaState", &CraneArea::craneAreaState)
        .Field("CraneRotator", &CraneArea::CraneRotator)
        .Field("CraneHook", &CraneArea::CraneHook)
        .Field("HookUpTransform", &CraneArea::HookUpTransform)
        .Field("HookDownTransform", &CraneArea::HookDownTransform)
        .Field("HookShipDownTransform", &CraneArea::HookShipDownTransform)
        .Field("RotatorShipRotation", &CraneArea::RotatorShipRotation)
        .Field("RotatorDropZoneRotation", &CraneArea::RotatorDropZoneRotation)
        .Field("BarrelOnHookTransform", &CraneArea::BarrelOnHookTransform)
        .Field("ShipTemplate", &CraneArea::ShipTemplate)
        .Field("VipShip", &CraneArea::VipShip)
        .Field("ShipInitTransform", &CraneArea::ShipInitTransform)
        .Field("ShipParkedTransform", &CraneArea::ShipParkedTransform)
        .Field("ShipLeftTransform", &CraneArea::ShipLeftTransform)
        .Field("ActiveShip", &CraneArea::ActiveShip)
        .Field("ActiveShipContainer", &CraneArea::ActiveShipContainer)
        .Field("DropZoneContainer", &CraneArea::DropZoneContainer)
        .Field("shipCapacity", &CraneArea::shipCapacity)
        .Field("moneyStackerGeneric", &CraneArea::moneyStackerGeneric)
        .Field("ShipComeToHarbourTime", &CraneArea::ShipComeToHarbourTime)
        .Field("ShipLeaveTime", &CraneArea::ShipLeaveTime)
        .Field("craneRotateTime", &CraneArea::craneRotateTime)
        .Field("craneHookDownTime", &CraneArea::craneHookDownTime)
        .Field("vipProbability", &CraneArea::vipProbability)
        .Field("isVip", &CraneArea::isVip)
        .Field("treasureChestTemplate", &CraneArea::treasureChestTemplate)
        .Field("treasureChestInitTransform", &CraneArea::treasureChestInitTransform)
        .Field("currentTreasureChest", &CraneArea::currentTreasureChest)
        .Field("treasureMoneyAmount", &CraneArea::treasureMoneyAmount)
        .RequiresField("CraneRotator")
        .RequiresField("CraneHook")
        .RequiresField("HookUpTransform")
        .RequiresField("HookDownTransform")
        .RequiresField("HookShipDownTransform")
        .RequiresField("RotatorShipRotation")
        .RequiresField("RotatorDropZoneRotation")
        .RequiresField("BarrelOnHookTransform")
        .RequiresField("ShipTemplate")
        .RequiresField("VipShip")
        .RequiresField("ShipInitTransform")
        .RequiresField("ShipParkedTransform")
        .RequiresField("ShipLeftTransform")
        .RequiresField("moneyStackerGeneric")
        .RequiresField("treasureChestTemplate")
        .RequiresField("treasureChestInitTransform");
    Register<Hangar>("Hangar", "Hangar")
        .Base<StorableBehaviour>()
        .Field("vcam", &Hangar::vcam)
        .Field("plane", &Hangar::plane)
        .Field("animator", &Hangar::animator)
        .Field("flightPos", &Hangar::flightPos)
        .Operation("Upgrade", &Hangar::Upgrade)
        .Operation("LoadUpgrades", &Hangar::LoadUpgrades)
        .RequiresField("plane")
        .RequiresField("flightPos");
}
