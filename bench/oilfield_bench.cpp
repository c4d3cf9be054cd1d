// The oil field's busiest frame: one truck driven about, its detector pulsing and weighing a field of 10
// holes, and five plugged rigs the tank draws oil from. Reports the cost and heap allocations of frames (a
// frame in which a rig gives oil writes its record and the tank's volume; the others write nothing).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "actors/oil_shop.h"
#include "allocation_counter.h"
#include "frame_loop.h"
#include "oilfield/driller.h"
#include "oilfield/driller_garage.h"
#include "oilfield/oil_tank.h"
#include "oilfield/oilfield_types.h"
#include "oilfield/palette_check.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/petrol_holes_area.h"
#include "platform/animation/animator.h"
#include "platform/media/joystick.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "player/player_oil.h"

namespace {

using namespace platform;

constexpr int kHoles = 10;
constexpr int kRigs = 5;

/// Swings the stick between up and down every 2 s, so the truck keeps turning and driving.
class Driver : public Component {
public:
    double untilSwing = 2.0;
    float direction = 1.0f;

    void OnUpdate() override {
        untilSwing -= GetWorld()->GetClock().DeltaTime();
        if (untilSwing <= 0.0) {
            untilSwing += 2.0;
            direction = -direction;
        }
        GetWorld()->GetJoystick().SetDirection(0.2f, direction);
    }
};

struct OilField {
    MemoryStore store;
    Process process{store, FakeServices::Make};
    World& world = process.GetWorld();
    Ref<Driller> truckDriven;

    explicit OilField(int rigs) {
        bench::StreamOutputs(process);
        RegisterOilfieldTypes();
        process.Prefs().SetInt(PaletteCheck::kPaletteCarriedKey, 1);
        world.CreateObject("Joystick")->AddComponent<Joystick>();
        GameObject* body = world.CreateObject("Player");
        body->SetTag("Player");
        body->AddComponent<Rigidbody>()->isKinematic = true;
        body->AddComponent<CapsuleCollider>();
        auto* player = body->AddComponent<PlayerOil>();
        player->initialPos = player->midPosition = player->forkliftSidePosition =
            glm::vec3(-30.0f, 0.0f, 0.0f);

        GameObject* root = world.CreateObject("Oilfield");
        root->SetActive(false);
        auto* shop = root->AddComponent<OilShop>();
        GameObject* fence = root->CreateChild("Boundaries");
        fence->SetActive(false);
        shop->boundaries = fence;

        GameObject* field = root->CreateChild("HoleField");
        field->GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
        shop->petrolholesArea = &field->GetTransform();
        auto* area = field->AddComponent<PetrolHolesArea>();
        GameObject* hole =
            world.Assets().AddTemplate("Templates/PetrolHole", GameObject::CreateTemplate("Hole"));
        area->petrolHoleTemplate = hole->AddComponent<PetrolHole>();
        area->startingCount = kHoles;
        area->minDistanceFromCenter = 1.0f;
        area->maxDistanceFromCenter = 8.0f;

        GameObject* tankObject = world.CreateObject("OilTank");
        tankObject->SetActive(false);
        tankObject->GetTransform().SetPosition({-20.0f, 0.0f, 0.0f});
        auto* tank = tankObject->AddComponent<OilTank>();
        tank->_tankVolumes = {2000000000, 2000000000, 2000000000};
        for (int i = 0; i < kRigs; ++i)
            tank->connections.push_back({&tankObject->CreateChild("Socket")->GetTransform(), {}});
        process.Prefs().SetInt(OilTank::kCurrentVolumeKey, 0);
        tankObject->SetActive(true);

        // The truck template and the garage that seats the player in it.
        GameObject* made =
            world.Assets().AddTemplate("Templates/Driller", GameObject::CreateTemplate("Driller"));
        made->AddComponent<Rigidbody>()->constraints = 84;
        made->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 4.0f};
        auto* truck = made->AddComponent<Driller>();
        GameObject* canvas = made->CreateChild("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i)
            truck->detectorImages.emplace_back(canvas->CreateChild("Stage")->AddComponent<Image>());
        truck->strokeCircle = canvas->CreateChild("Stroke")->AddComponent<Image>();
        truck->alphaCircle = canvas->CreateChild("Disc")->AddComponent<Image>();
        truck->truckAnimator = made->CreateChild("Truck")->AddComponent<Animator>();
        GameObject* garageObject = root->CreateChild("DrillerGarage");
        auto* garage = garageObject->AddComponent<DrillerGarage>();
        garage->drillerTemplate = truck;
        garageObject->AddComponent<PaletteCheck>();
        root->SetActive(true);
        world.CreateObject("Driver")->AddComponent<Driver>();
        world.Tick();
        garage->AddDriller(-1);
        for (const auto& child : garageObject->Children())
            if (auto* driven = child->GetComponent<Driller>())
                truckDriven = driven;

        // Five drilled rigs that never run dry, plugged in.
        for (int i = 0; i < rigs; ++i) {
            auto* rig = world.CreateObject("Rig")->AddComponent<Driller>();
            rig->storageKey = rig->drillerState.storageKey = "Rig" + std::to_string(i);
            rig->isConstructed = rig->drillerState.isConstructed = true;
            rig->drillerState.oilAmount = rig->drillerState.initialAmount = 1.0e9f;
            tank->Connect(rig);
        }
    }
};

/// How far the truck travelled over the run, so a figure from a truck that never moved is seen as such.
void ReportTravel(benchmark::State& state, OilField& field, glm::vec3 start) {
    Driller* truck = field.truckDriven.Get();
    state.counters["truck_travel"] =
        truck && truck->player ? static_cast<double>(glm::distance(truck->GetTransform().Position(), start))
                               : -1.0;
}

void BM_OilFieldFrame(benchmark::State& state) {
    OilField field(kRigs);
    const glm::vec3 start =
        field.truckDriven ? field.truckDriven->GetTransform().Position() : glm::vec3(0.0f);
    bench::RunSteadyFrames(state, field.world, 600);
    ReportTravel(state, field, start);
}
BENCHMARK(BM_OilFieldFrame)->Unit(benchmark::kMicrosecond);

// The truck alone: no frame writes a record, so none should allocate.
void BM_OilFieldTruckOnlyFrame(benchmark::State& state) {
    OilField field(0);
    const glm::vec3 start =
        field.truckDriven ? field.truckDriven->GetTransform().Position() : glm::vec3(0.0f);
    bench::RunSteadyFrames(state, field.world, 600);
    ReportTravel(state, field, start);
}
BENCHMARK(BM_OilFieldTruckOnlyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
