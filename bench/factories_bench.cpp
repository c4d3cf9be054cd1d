// Frames of the factory scene with four output machines: barrels on the conveyor, full pallets, and the
// tire factory and the plastic arm producing; and the same scene idle, where no product is created or
// moved. Then the box-grid layout of 30 products on its own. Reports time and heap allocations per frame.
#include <string>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/game_types.h"
#include "factories/factory_sequencer.h"
#include "factories/output_machine.h"
#include "factories/pallette.h"
#include "frame_loop.h"
#include "oilfield/oil_tank.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/inhole_product_container.h"
#include "products/product_container.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

/// Loads the factory scene with two more machines beside the two it has; false when it does not load.
bool LoadFactory(World& world) {
    if (!LoadSceneFile(OILPORT_FACTORY_SCENE, world).ok)
        return false;
    world.Tick(kFrame);
    GameObject* machine = world.Find("Machine1");
    if (!machine)
        return false;
    for (int index = 2; index < 4; ++index) {
        GameObject* copy = world.Instantiate(*machine, machine->GetTransform().Parent());
        auto* output = copy ? copy->GetComponent<OutputMachine>() : nullptr;
        if (!output)
            return false;
        copy->SetName("Machine" + std::to_string(index));
        output->SetIndex(index);
    }
    world.Tick(kFrame);
    return true;
}

/// Fills the hole named `holeName` up to `count` empty barrels.
void Feed(World& world, const char* holeName, int count) {
    GameObject* hole = world.Find(holeName);
    auto* container = hole ? hole->GetComponent<InholeProductContainer>() : nullptr;
    auto* barrel = world.Assets().Load<ProductDefinition>("Products/EmptyBarrel");
    if (!container || !barrel)
        return;
    for (int i = container->ProductCount(); i < count; ++i)
        container->Pull(barrel->Generate(container->GetTransform()), nullptr);
}

/// What the forklift and the oil field do in play, so production never runs dry nor piles up: the tanks are
/// topped up, the hole refilled, and loaded pallets beyond two per stack taken away.
void KeepProducing(World& world, Process& process) {
    Feed(world, "InputHole",
         8 - world.Find("InputHole")->GetComponent<InholeProductContainer>()->ProductCount());
    if (auto* tank = world.FindObjectOfType<OilTank>())
        tank->AddVolume(500);
    process.Prefs().SetInt("Factory_TireFactoryOilTankCurrentVolume", 2000);
    process.Prefs().SetInt("OilTank_PlasticMachine_CurrentVolume", 200);
    for (ProductContainer* stack : world.FindObjectsOfType<ProductContainer>()) {
        if (!stack->GetGameObject().CompareTag("Pallette"))
            continue;
        while (stack->ProductCount() > 2) {
            ProductItem* bottom = stack->products.front().Get();
            if (auto* pallet = bottom ? bottom->GetComponent<Pallette>() : nullptr)
                pallet->PalletteGrabbed();
            if (ProductItem* taken = stack->UseProduct(0, nullptr))
                world.Destroy(&taken->GetGameObject());
        }
    }
}

void RunFactory(benchmark::State& state, bool producing) {
    app::RegisterGameTypes();
    MemoryStore store;
    if (producing) {
        store.SetInt("OilTankCurrentVolume", 500);
        store.SetInt("Factory_TireFactoryOilTankCurrentVolume", 2000);
        store.SetInt("OilTank_PlasticMachine_CurrentVolume", 200);
    } else {
        store.SetInt("OilTankCurrentVolume", 0);
    }
    store.SetInt("Factory_Line1_interactor_money", 0);
    Process process(store, FakeServices::Make);
    bench::StreamOutputs(process);
    World& world = process.GetWorld();
    if (!LoadFactory(world)) {
        state.SkipWithError("the factory scene does not load");
        return;
    }
    if (producing) {
        Feed(world, "InputHole", 8);
        // Long enough for the barrels to be on their lines.
        for (int i = 0; i < 600; ++i)
            world.Tick(kFrame);
    } else {
        for (int i = 0; i < 120; ++i)
            world.Tick(kFrame);
    }
    size_t maintenance = 0;
    int64_t frames = 0;
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        world.Tick(kFrame);
        if (producing && ++frames % 120 == 0) {
            state.PauseTiming();
            const size_t before = bench::AllocationCount();
            KeepProducing(world, process);
            maintenance += bench::AllocationCount() - before;
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore - maintenance) /
                           static_cast<double>(state.iterations()));
}

void BM_FactoryProducingFrame(benchmark::State& state) {
    RunFactory(state, true);
}
void BM_FactoryIdleFrame(benchmark::State& state) {
    RunFactory(state, false);
}

void BM_FactorySequencerReorder30(benchmark::State& state) {
    app::RegisterGameTypes();
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    if (!LoadSceneFile(OILPORT_FACTORY_SCENE, world).ok) {
        state.SkipWithError("the factory scene does not load");
        return;
    }
    GameObject* object = world.CreateObject("Grid");
    auto* grid = object->AddComponent<FactorySequencer>();
    auto* container = object->AddComponent<ProductContainer>();
    auto* barrel = world.Assets().Load<ProductDefinition>("Products/EmptyBarrel");
    for (int i = 0; i < 30; ++i)
        container->Pull(barrel->Generate(object->GetTransform()), nullptr);
    world.Tick(kFrame);
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        grid->Reorder();
        // The frame retires the tweens the layout replaced, as it does between two changes in play.
        state.PauseTiming();
        world.Tick(kFrame);
        state.ResumeTiming();
    }
    state.counters["allocs/reorder"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_FactoryProducingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FactoryIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FactorySequencerReorder30)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
