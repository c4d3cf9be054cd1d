// A frame of fuel sales in a busy world: 8 customer cars driving (each casting its look-ahead ray) and 2
// pumps filling, among 300 other colliders laid out as the default scene's order of size. Reports time and
// heap allocations per frame.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "building_tree/building.h"
#include "frame_loop.h"
#include "fuel/customer_car.h"
#include "fuel/fuel_tank.h"
#include "fuel/fuel_types.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "money/money_stacker_generic.h"
#include "platform/animation/animator.h"
#include "platform/media/renderer.h"
#include "platform/navigation/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

// The scene is built whole in the constructor; the caller then sets the stock, ticks, and may call
// StartFilling. Member order matters: process takes the store and world is a reference into
// process, so store must come first and is destroyed last.
struct FuelYard {
    MemoryStore store;
    Process process{store, FakeServices::Make};
    World& world = process.GetWorld();
    GasStation* station = nullptr;

    // Makes a straight two-point path. The object stands at the start and the control points are
    // offsets from it: from z -100 to z 100000 gives points 0 and 100100 along z.
    SplinePath* Path(const std::string& name, glm::vec3 from, glm::vec3 to) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(from);
        auto* path = object->AddComponent<SplinePath>();
        path->controlPoints = {glm::vec3(0.0f), to - from};
        return path;
    }

    // A null parent makes a root object. The position is set after parenting, through SetPosition.
    GameObject* Box(const std::string& name, GameObject* parent, glm::vec3 position, glm::vec3 size,
                    bool trigger) {
        GameObject* object = world.CreateObject(name, parent);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return object;
    }

    FuelYard() {
        RegisterFuelTypes();
        // 300 others: pillars, pads and barrel-sized triggers, away from the lanes.
        for (int i = 0; i < 200; ++i)
            Box("Pillar", nullptr, {-100.0f + (i % 20) * 6.0f, 0.0f, -60.0f - (i / 20) * 6.0f}, {1, 2, 1},
                false);
        // Integer division picks the row and the remainder the column: 60 pads fill five rows of
        // twelve, z 60 to 92. The 40 barrels below fill five rows of eight in the same way.
        for (int i = 0; i < 60; ++i)
            Box("Pad", nullptr, {-100.0f + (i % 12) * 8.0f, 0.0f, 60.0f + (i / 12) * 8.0f}, {3, 1, 3}, true);
        for (int i = 0; i < 40; ++i)
            Box("Barrel", nullptr, {60.0f + (i % 8) * 1.0f, 0.4f, 60.0f + (i / 8) * 1.0f}, {0.6f, 0.8f, 0.6f},
                true);

        GameObject* root = world.CreateObject("Fuel");
        root->AddComponent<Building>();
        GameObject* stationObject = Box("GasStation", root, {0.0f, 0.0f, -200.0f}, {3, 2, 3}, true);
        station = stationObject->AddComponent<GasStation>();
        // One tank is pushed per level in rising order, so the index into fuelTanks equals the
        // level.
        for (int level = 0; level < GasStation::kLevels; ++level) {
            GameObject* tank = world.CreateObject("Tank" + std::to_string(level), stationObject);
            auto* fuelTank = tank->AddComponent<FuelTank>();
            fuelTank->tankMesh = tank->AddComponent<SkinnedMeshRenderer>();
            station->fuelTanks.push_back(fuelTank);
        }
        // Two pumps, each filling a car that takes for ever, and eight cars driving long lanes.
        for (int k = 0; k < 2; ++k) {
            const glm::vec3 at(-40.0f + k * 10.0f, 0.0f, 0.0f);
            GameObject* pumpObject = Box("Pump" + std::to_string(k), root, at, {3, 2, 3}, true);
            auto* pump = pumpObject->AddComponent<Pump>();
            // 1e7 seconds is about 115 days of scene time, so neither fill completes and the load
            // stays the same in each measured frame.
            pump->PumpTimeInSeconds = 1e7f;
            pump->PumpAnimator = pumpObject->AddComponent<Animator>();
            GameObject* rest = world.CreateObject("GunRest", pumpObject);
            pump->PumpGunFueltankPlug = &rest->GetTransform();
            pump->PumpGun = world.CreateObject("Gun", rest);
            pump->PumpGunCarPlug = &world.CreateObject("CarPlug", pumpObject)->GetTransform();
            pump->OilIndicator = &world.CreateObject("NoOil", pumpObject)->GetTransform();
            pump->OilIndicator->GetGameObject().SetActive(false);
            pump->moneyStacker = world.CreateObject("Stack", root)->AddComponent<MoneyStackerGeneric>();
            // This car shares the pump's position, so its solid box overlaps the pump's trigger
            // from the start. It gets no Setup call, and so no lane or station.
            GameObject* car = Box("Car", nullptr, at, {2.0f, 1.5f, 4.0f}, false);
            car->AddComponent<Rigidbody>()->isKinematic = true;
            car->AddComponent<CustomerCar>();
        }
        for (int k = 0; k < 8; ++k) {
            GameObject* car = Box("Car", nullptr, {0, 0, 0}, {2.0f, 1.5f, 4.0f}, false);
            car->AddComponent<Rigidbody>()->isKinematic = true;
            auto* customer = car->AddComponent<CustomerCar>();
            customer->speed = 5.0f;
            // Lanes lie at x 10, 15 and so on to 45. With cars 2 wide, that leaves a gap of 3
            // between neighbours.
            const float x = 10.0f + k * 5.0f;
            // The lane is 100100 long, about 20000 s at speed 5, so the cars keep driving for the
            // run rather than arrive at its end.
            customer->Setup(Path("Lane", {x, 0.0f, -100.0f}, {x, 0.0f, 100000.0f}), station);
        }
    }

    // Call once: each call creates another hand. Both pumps share that hand, and each gun is
    // picked up before it is plugged.
    void StartFilling() {
        Transform& hand = world.CreateObject("Hand")->GetTransform();
        for (Pump* pump : world.FindObjectsOfType<Pump>()) {
            pump->PickPumpgun(hand, false);
            pump->PlugPumpgun(false);
        }
    }
};

// The order counts: the stock is set before the first tick, ten frames pass, and the guns are
// plugged only then, ahead of the warm-up, so that the start of filling is not measured.
void BM_FuelFrame(benchmark::State& state) {
    FuelYard yard;
    yard.station->SetOilAmount(1e6f);
    for (int i = 0; i < 10; ++i)
        yard.world.Tick();
    if (state.range(0) != 0)
        yard.StartFilling();
    bench::RunSteadyFrames(state, yard.world, 120);
    // Read back after the run as a check on what was timed: a run with argument 1 should show 2
    // pumps, one with argument 0 should show none. The count of cars is 10, the eight in lanes and
    // the two at the pumps.
    int filling = 0;
    for (Pump* pump : yard.world.FindObjectsOfType<Pump>())
        filling += pump->IsPumpGunPlugged ? 1 : 0;
    state.counters["pumps_filling"] = filling;
    state.counters["cars"] = static_cast<double>(yard.world.FindObjectsOfType<CustomerCar>().size());
}
// Argument 1: the pumps fill (each frame writes the stock); 0: only the cars drive.
BENCHMARK(BM_FuelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
