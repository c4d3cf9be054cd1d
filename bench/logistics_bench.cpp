// The logistics scene: a frame with the forklift driven in circles, the crane cycling barrels onto ships and
// the truck selling load after load (a conductor keeps the drop zone and the truck's load stocked; with
// argument 0 it does not, and after the warm-up only the forklift moves), and the
// restart frame of the take-off over a store of 5 000 keys: the old scene torn down, the store erased and
// the scene built again. Reports time and heap allocations per frame.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/game_types.h"
#include "frame_loop.h"
#include "logistics/game_restart.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "product_definitions/product_definition_base.h"
#include "products/product_container_base.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

/// Keeps the crane and the truck busy and turns the stick around a circle every 8 s.
class Conductor : public Component {
public:
    Ref<ProductContainerBase> dropZone;
    Ref<ProductContainerBase> truckLoad;
    Ref<ProductDefinitionBase> barrel;
    Ref<ProductDefinitionBase> tire;
    double angle = 0.0;
    bool stocking = true;

    void OnUpdate() override {
        World* world = GetWorld();
        angle += world->GetClock().DeltaTime() * (2.0 * 3.14159265358979 / 8.0);
        world->GetJoystick().SetDirection(static_cast<float>(std::cos(angle)),
                                          static_cast<float>(std::sin(angle)));
        if (!stocking)
            return;
        Refill(dropZone, barrel, 4);
        Refill(truckLoad, tire, 5);
    }

private:
    static void Refill(const Ref<ProductContainerBase>& into, const Ref<ProductDefinitionBase>& kind,
                       int count) {
        ProductContainerBase* container = into.Get();
        ProductDefinitionBase* definition = kind.Get();
        if (!container || !definition || container->ProductCount() > 0)
            return;
        for (int i = 0; i < count; ++i)
            container->Pull(definition->Generate(container->GetTransform()), nullptr);
    }
};

ProductContainerBase* ContainerNamed(World& world, const char* name) {
    for (ProductContainerBase* container : world.FindObjectsOfType<ProductContainerBase>()) {
        if (container->GetGameObject().Name() == name)
            return container;
    }
    return nullptr;
}

/// range(0) 1: the crane and the truck kept busy; 0: the forklift alone, the harbour idle once stocks run
/// out.
void BM_LogisticsDrivingFrame(benchmark::State& state) {
    app::RegisterGameTypes();
    MemoryStore store;
    Process process(store, FakeServices::Make);
    bench::StreamOutputs(process);
    World& world = process.GetWorld();
    if (!LoadSceneFile(OILPORT_LOGISTICS_SCENE, world).ok) {
        state.SkipWithError("the logistics scene does not load");
        return;
    }
    world.Tick(kFrame);
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
        state.SkipWithError("the logistics scene has no player");
        return;
    }
    player->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        world.Tick(kFrame);
    auto* conductor = world.CreateObject("Conductor")->AddComponent<Conductor>();
    conductor->stocking = state.range(0) != 0;
    conductor->dropZone = ContainerNamed(world, "DropZone");
    conductor->truckLoad = ContainerNamed(world, "TruckLoad");
    conductor->barrel = world.Assets().FindByName<ProductDefinitionBase>("GreenBarrel");
    conductor->tire = world.Assets().FindByName<ProductDefinitionBase>("CarTire");
    if (!conductor->dropZone || !conductor->truckLoad || !conductor->barrel || !conductor->tire) {
        state.SkipWithError("the logistics scene lacks its drop zone, truck load or products");
        return;
    }
    // A minute of play: every ship, chest and truck trip has happened once.
    for (int i = 0; i < 3600; ++i)
        world.Tick(kFrame);

    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        world.Tick(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["ships"] = static_cast<double>(store.GetInt("arrivedShipCount"));
}

void BM_LogisticsRestartFrame(benchmark::State& state) {
    app::RegisterGameTypes();
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    RegisterSceneFile(world.Scenes(), "logistics", OILPORT_LOGISTICS_SCENE);
    world.Scenes().Load("logistics");
    world.Tick(kFrame);
    Process* owner = &process;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 5000; ++i)
            store.SetInt("filler-" + std::to_string(i), i);
        GameRestart::EraseAndMark(process);
        for (int i = 0; i < 5000; ++i)
            store.SetInt("filler-" + std::to_string(i), i);
        store.Commit();
        world.Scenes().LoadAsync("logistics", [owner] { GameRestart::FinishPending(*owner); });
        state.ResumeTiming();
        world.Tick(kFrame);
    }
    state.counters["keys after"] = static_cast<double>(store.List().size());
}

}  // namespace

BENCHMARK(BM_LogisticsDrivingFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogisticsRestartFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
