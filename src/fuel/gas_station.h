#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "construction/i_upgradable.h"
#include "frame/storable_behaviour.h"
#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Collider;
class SplinePath;
class Transform;
}  // namespace platform

class CarWasher;
class CustomerCar;
class FuelTank;
class ProductCapacityCanvas;
class ProductItem;
class Pump;

/// The gas station: delivered barrels fill its fuel stock, which its pumps sell to the customer cars it
/// spawns one by one. The stock and the level (0 to 2, each with its tank model and capacity) are stored
/// under the station's key + "GasStationOilAmount" and + "OilTankLevel".
class GasStation : public StorableBehaviour, public IUpgradable {
public:
    /// Levels the station has.
    static constexpr int32_t kLevels = 3;
    /// The stock of a new game.
    static constexpr float kDefaultOilAmount = 100.0f;
    /// Seconds between spawn attempts.
    static constexpr double kSpawnInterval = 1.0;
    /// Seconds of each leg of a delivered barrel's pour.
    static constexpr double kPourFirstSeconds = 0.1;
    static constexpr double kPourSecondSeconds = 0.2;

    /// The entry path every new car follows.
    platform::Ref<platform::SplinePath> pathEntry;
    /// The car that is spawned.
    platform::Ref<CustomerCar> carTemplate;
    /// The station's pumps, in registration order.
    std::vector<platform::Ref<Pump>> allPumps;
    /// The car wash, once one has registered.
    platform::Ref<CarWasher> Washer;
    /// One tank model per level.
    std::vector<platform::Ref<FuelTank>> fuelTanks;
    /// Stock capacity per level.
    std::vector<float> levelCapacities{1000.0f, 2500.0f, 5000.0f};
    /// The two poses a delivered barrel passes through while it is poured in.
    platform::Ref<platform::Transform> OilPos1;
    platform::Ref<platform::Transform> OilPos2;
    /// Fuel added per delivered barrel.
    int32_t gasPerPump = 100;
    /// Shows the stock beside the capacity.
    platform::Ref<ProductCapacityCanvas> amountCanvas;
    /// A new car may be spawned; set again when a car enters the station's trigger volume.
    bool carSpawnReady = true;

    /// The fuel stock. A stored value that is not a number reads as 100, a negative one as 0 and one above
    /// the capacity + one barrel as that; each such read warns once, and the store keeps the value until
    /// the station next writes it.
    float OilAmount();
    /// Stores the stock at once and shows it on the current tank and the label.
    void SetOilAmount(float value);
    /// The level, 0 to 2; a stored level outside that is clamped (with a warning, not written back).
    int32_t CurrentLevel();
    /// The current level's capacity; 0 when the station has no capacities.
    float CurrentCapacity();

    /// The current level's tank is below its capacity.
    bool HasSpace();
    /// One more barrel still fits under the current capacity.
    bool CanTakeBarrel();
    /// Adds one barrel's fuel and pours the barrel in, which is destroyed at the end.
    void GiveBarrel(ProductItem* gasBarrel);
    /// The current level's tank shows fuel.
    bool HasOil();
    /// Takes `amount` from the stock, never below 0.
    void WithdrawOil(float amount);
    /// Appends the pump (once).
    void RegisterPump(Pump* pump);
    /// Spawns a car whenever one has entered the trigger and some pump has at most one car.
    platform::Routine SpawnCar();
    /// The pump with the fewest registered cars (the first registered among equals); none without pumps.
    Pump* LeastBusyPump();

    /// Raises the level by one up to 2 and applies it.
    void Upgrade() override;
    /// Shows only the current level's tank, set up with its capacity and the stock.
    void LoadUpgrades() override;

    /// Shows the stock, loads, applies the level and starts spawning.
    void OnFirstEnable() override;
    /// A car entering lets the next one spawn.
    void OnTriggerEnter(platform::Collider& other) override;

    const std::string& OilAmountKey();
    const std::string& LevelKey();

private:
    FuelTank* CurrentTank();
    void ShowAmount();
    void Warn(const std::string& problem);
    void WarnOnce(std::string& last, const std::string& key, const std::string& value);
    void PrunePumps();

    std::optional<float> mOilAmount;
    std::string mOilAmountKey;
    std::string mLevelKey;
    std::string mWarnedOil;
    std::string mWarnedLevel;
    bool mWarnedTanks = false;
    bool mWarnedNoCar = false;
};
