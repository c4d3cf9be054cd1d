#pragma once

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class MoneyStackerGeneric;
class ProductContainerBase;

/// A loading area that a truck empties once a load is complete, leaving 250 money per product on its stack.
class TruckArea : public platform::Component {
public:
    /// Seconds between two looks at the loading area.
    static constexpr float kCheckInterval = 1.0f;
    /// Seconds the truck drives each way.
    static constexpr float kDriveSeconds = 5.0f;
    /// Money per payment tick; two ticks per product.
    static constexpr int32_t kTickMoney = 125;
    static constexpr float kTickSeconds = 0.1f;
    /// Seconds the truck waits, full, before driving back.
    static constexpr float kLoadedWaitSeconds = 3.0f;

    /// `_container`: the loading area, the first container among the children, taken when first enabled.
    platform::Ref<ProductContainerBase> mContainer;
    /// `_truckAvailable`: the truck is parked and ready.
    bool mTruckAvailable = true;
    /// `MoneyStackerGeneric`: where the sale's money is stacked.
    platform::Ref<MoneyStackerGeneric> moneyStacker;
    /// Products needed for a load.
    int32_t truckCapacity = 8;
    platform::Ref<platform::GameObject> truck;
    /// Where the truck parks, and where it drives to with a load.
    platform::Ref<platform::Transform> truckStartTransform;
    platform::Ref<platform::Transform> truckEndTransform;

    /// Takes the loading area and starts looking at it.
    void OnFirstEnable() override;

private:
    platform::Routine CheckCR();
    platform::Routine SaleCR();
    void DriveTruckTo(const platform::Ref<platform::Transform>& target);
};
