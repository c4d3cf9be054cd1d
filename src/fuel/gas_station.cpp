/*
 * Runs a gas station whose stock and level live in the process's preferences: reads go back to the
 * store, so tank model and label only mirror it. Barrels raise the stock through GiveBarrel and
 * pumps lower it through WithdrawOil; both end in SetOilAmount, which stores first and then
 * refreshes the display. LoadUpgrades matches the tank to the stored level. Alongside this, the
 * SpawnCar routine sends cars one at a time, gated by carSpawnReady, which it clears on spawning
 * and OnTriggerEnter sets again.
 */
#include "fuel/gas_station.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "configurable/configured_objects.h"
#include "frame/storage_keys.h"
#include "fuel/customer_car.h"
#include "fuel/fuel_tank.h"
#include "fuel/pump.h"
#include "platform/core/math.h"
#include "platform/media/haptics.h"
#include "platform/navigation/spline_path.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "product_definitions/product_item.h"
#include "products/product_capacity_canvas.h"
#include "products/trigger_bodies.h"

using namespace platform;

// The key is built on first use and cached, so the frequent stock reads do not assemble the string
// each time.
const std::string& GasStation::OilAmountKey() {
    if (mOilAmountKey.empty())
        mOilAmountKey = StorageKeys::WithSuffix(StorageKey(), StorageKeys::kGasStationOilAmountSuffix);
    return mOilAmountKey;
}

const std::string& GasStation::LevelKey() {
    if (mLevelKey.empty())
        mLevelKey = StorageKeys::WithSuffix(StorageKey(), StorageKeys::kOilTankLevelSuffix);
    return mLevelKey;
}

// Without a process there is no store, and the stock reads as 100. With a capacity of 1000 and 100
// per barrel the upper limit is 1100, so a stored 1500 reads as 1100.
float GasStation::OilAmount() {
    Process* process = GetProcess();
    if (!process)
        return kDefaultOilAmount;
    const std::string& key = OilAmountKey();
    const float stored = process->Prefs().GetFloat(key, kDefaultOilAmount);
    // A legal double delivery reaches the capacity and one barrel, so that much is kept.
    const float most = CurrentCapacity() + static_cast<float>(std::max(gasPerPump, 0));
    float read = stored;
    // This test must come first: a NaN fails both comparisons below and would pass through
    // unchanged. An infinite value also reads as the default here.
    if (!std::isfinite(stored))
        read = kDefaultOilAmount;
    else if (stored < 0.0f)
        read = 0.0f;
    else if (stored > most)
        read = most;
    // A stored NaN differs from any number, so it is reported too.
    if (read != stored)
        WarnOnce(mWarnedOil, key, fmt::format("{}", stored));
    return read;
}

// The value is stored as given, while the tank clamps what it shows: 1050 at a capacity of 1000 is
// stored as 1050 and fills the tank to 1000. ShowAmount reads the stock back from the store, so
// the write has to come before it.
void GasStation::SetOilAmount(float value) {
    if (Process* process = GetProcess())
        process->Prefs().SetFloat(OilAmountKey(), value);
    if (FuelTank* tank = CurrentTank())
        tank->SetValue(value);
    ShowAmount();
}

int32_t GasStation::CurrentLevel() {
    Process* process = GetProcess();
    if (!process)
        return 0;
    const std::string& key = LevelKey();
    const int32_t stored = process->Prefs().GetInt(key, 0);
    const int32_t level = std::clamp(stored, 0, kLevels - 1);
    if (level != stored)
        WarnOnce(mWarnedLevel, key, std::to_string(stored));
    return level;
}

float GasStation::CurrentCapacity() {
    if (levelCapacities.empty())
        return 0.0f;
    // A list shorter than the level falls back on its last entry: with only 1000 and 2500
    // configured, level 2 has a capacity of 2500.
    const size_t level = std::min(static_cast<size_t>(CurrentLevel()), levelCapacities.size() - 1);
    return levelCapacities[level];
}

FuelTank* GasStation::CurrentTank() {
    const size_t level = static_cast<size_t>(CurrentLevel());
    // Callers get null for a missing tank and must cope with it. One flag covers all levels, so
    // the warning appears once per station.
    if (level >= fuelTanks.size() || !fuelTanks[level]) {
        if (!mWarnedTanks)
            Warn(fmt::format("has no fuel tank for level {}; the stock is not shown", level));
        mWarnedTanks = true;
        return nullptr;
    }
    return fuelTanks[level].Get();
}

bool GasStation::HasSpace() {
    if (FuelTank* tank = CurrentTank())
        return tank->HasSpace();
    return OilAmount() < CurrentCapacity();
}

// A barrel that exactly fills the tank is accepted: at a capacity of 1000 and 100 per barrel, a
// stock of 900 passes and 901 does not.
bool GasStation::CanTakeBarrel() {
    return CurrentCapacity() >= OilAmount() + static_cast<float>(gasPerPump);
}

// The stock rises at once, before the pour is seen, and also when no barrel object is given.
// Capacity is not tested here; that is what CanTakeBarrel answers.
void GasStation::GiveBarrel(ProductItem* gasBarrel) {
    const float stock = OilAmount() + static_cast<float>(gasPerPump);
    SetOilAmount(stock);
    PlayHaptic(*this, HapticKind::Light);
    if (!gasBarrel)
        return;
    Transform& barrel = gasBarrel->GetTransform();
    KillTweens(barrel);
    Transform* first = OilPos1.Get();
    Transform* second = OilPos2.Get();
    // The callback keeps a handle instead of a pointer, because the barrel may already be gone
    // when the pour ends.
    const Ref<GameObject> object = &gasBarrel->GetGameObject();
    const auto destroy = [object] {
        if (GameObject* alive = object.Get())
            if (World* world = alive->GetWorld())
                world->Destroy(alive);
    };
    if (!first || !second) {
        destroy();
        return;
    }
    TweenMove(barrel, first->Position(), kPourFirstSeconds);
    TweenRotate(barrel, first->Rotation(), kPourFirstSeconds);
    // The delay equals the first leg's length, so the second leg starts at 0.1 s and the barrel is
    // destroyed at 0.3 s.
    TweenMove(barrel, second->Position(), kPourSecondSeconds).SetDelay(kPourFirstSeconds);
    TweenRotate(barrel, second->Rotation(), kPourSecondSeconds)
        .SetDelay(kPourFirstSeconds)
        .OnComplete(destroy);
}

bool GasStation::HasOil() {
    if (FuelTank* tank = CurrentTank())
        return tank->HasOil();
    return OilAmount() > 0.0f;
}

void GasStation::WithdrawOil(float amount) {
    SetOilAmount(std::max(OilAmount() - amount, 0.0f));
}

void GasStation::RegisterPump(Pump* pump) {
    if (!pump)
        return;
    const Ref<Pump> handle = pump;
    if (std::find(allPumps.begin(), allPumps.end(), handle) == allPumps.end())
        allPumps.push_back(handle);
}

// Vanished pumps and cars are dropped first, since the handles are dereferenced and the counts
// must cover living cars only. The strict comparison keeps the earlier pump on a tie: counts of 1,
// 0, 0 yield the second.
Pump* GasStation::LeastBusyPump() {
    PrunePumps();
    Pump* best = nullptr;
    for (const Ref<Pump>& pump : allPumps) {
        std::erase_if(pump->RegisteredCars, [](const Ref<CustomerCar>& car) { return !car; });
        if (!best || pump->RegisteredCars.size() < best->RegisteredCars.size())
            best = pump.Get();
    }
    return best;
}

Routine GasStation::SpawnCar() {
    while (true) {
        // Until the first pump has registered there is nothing to count, so look again next frame.
        PrunePumps();
        if (allPumps.empty()) {
            co_await wait::NextFrame{};
            continue;
        }
        if (carSpawnReady) {
            Pump* pump = LeastBusyPump();
            World* world = GetWorld();
            if (!carTemplate && !mWarnedNoCar) {
                Warn("has no car template; no car is spawned");
                mWarnedNoCar = true;
            }
            // Testing the least busy pump is enough: if it has two cars, so has every other. In
            // that case carSpawnReady stays set and the attempt is repeated after kSpawnInterval.
            if (pump && pump->RegisteredCars.size() <= 1 && world && carTemplate) {
                carSpawnReady = false;
                if (CustomerCar* car = ConfiguredObjects::TarnInstantiate(*world, carTemplate))
                    car->Setup(pathEntry.Get(), this);
            }
        }
        co_await wait::Seconds{kSpawnInterval};
    }
}

void GasStation::Upgrade() {
    const int32_t level = CurrentLevel();
    if (level >= kLevels - 1)
        return;
    // The new level must be stored before LoadUpgrades, which reads it back to choose the tank and
    // capacity.
    if (Process* process = GetProcess())
        process->Prefs().SetInt(LevelKey(), level + 1);
    LoadUpgrades();
}

void GasStation::LoadUpgrades() {
    // All tanks are switched off first; Setup then activates the current one, so two levels never
    // show together.
    for (const Ref<FuelTank>& tank : fuelTanks)
        if (tank)
            tank->GetGameObject().SetActive(false);
    if (FuelTank* tank = CurrentTank())
        tank->Setup(CurrentCapacity(), OilAmount());
    ShowAmount();
}

void GasStation::OnFirstEnable() {
    ShowAmount();
    StorableBehaviour::OnFirstEnable();
    LoadUpgrades();
    StartRoutine(SpawnCar());
}

void GasStation::OnTriggerEnter(Collider& other) {
    if (products::detail::BodyOf(other).GetComponent<CustomerCar>())
        carSpawnReady = true;
}

void GasStation::ShowAmount() {
    if (ProductCapacityCanvas* canvas = amountCanvas.Get())
        canvas->SetText(RoundToInt(OilAmount()), RoundToInt(CurrentCapacity()));
}

void GasStation::PrunePumps() {
    std::erase_if(allPumps, [](const Ref<Pump>& pump) { return !pump; });
}

void GasStation::Warn(const std::string& problem) {
    GetLog().Warning(fmt::format("[FUEL] gas station '{}' {}", GetGameObject().Name(), problem));
}

// Only the last reported value is remembered: the same bad value stays silent on repeated reads,
// while 1500, 1600 and 1500 again warn three times.
void GasStation::WarnOnce(std::string& last, const std::string& key, const std::string& value) {
    if (last == value)
        return;
    last = value;
    Warn(
        fmt::format("read '{}' = {} out of range; it counts as clamped and stays stored until the next write",
                    key, value));
}
