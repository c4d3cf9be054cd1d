// One frame of the presentation pieces at their busiest: 200 billboards, 50 spinners, 20 pulsing markers
// and a guide arrow following a walking player. Reports time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "frame/lazy.h"
#include "frame_loop.h"
#include "platform/media/renderer.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "presentation/arrow.h"
#include "presentation/indicators.h"
#include "presentation/presentation_types.h"

namespace {

using namespace platform;

// Walks to and fro along x, as a player steered by the joystick does.
class Walker : public Component {
public:
    void OnUpdate() override {
        // Four units a second, scaled by the frame's time, so the speed does not depend on the
        // frame rate: a frame of 0.05 s moves 0.2 units.
        const float step = 4.0f * static_cast<float>(GetWorld()->GetClock().DeltaTime());
        glm::vec3 position = GetTransform().Position();
        position.x += mForward ? step : -step;
        // The check follows the move, so a flip steers the next frame. From 19.9 a step of 0.2
        // writes 20.1, and the next equal step returns to 19.9, back in range, so the direction
        // flips once per end.
        if (position.x > 20.0f || position.x < -20.0f)
            mForward = !mForward;
        GetTransform().SetPosition(position);
    }

private:
    bool mForward = true;
};

void BM_PresentationFrame(benchmark::State& state) {
    // Declared before the process that is given it, so it is destroyed after it.
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    RegisterPresentationTypes();

    GameObject* camera = world.CreateObject("Main Camera");
    camera->GetTransform().SetEulerAngles(glm::vec3(50.0f, 0.0f, 0.0f));
    Lazy::Of(process).mainCameraTransform = &camera->GetTransform();
    for (int i = 0; i < 200; ++i) {
        GameObject* label = world.CreateObject("Label");
        // Twenty columns by ten rows, one unit apart: label 45 stands at x 5, z 2.
        label->GetTransform().SetPosition(
            glm::vec3(static_cast<float>(i % 20), 1.0f, static_cast<float>(i / 20)));
        label->AddComponent<Billboard>();
    }
    for (int i = 0; i < 50; ++i)
        world.CreateObject("Spinner")->AddComponent<SimpleRotation>()->mRotationSpeed = 90.0f;
    for (int i = 0; i < 20; ++i)
        world.CreateObject("Marker")->AddComponent<ExclamationCanvas>();

    GameObject* player = world.CreateObject("Player");
    player->AddComponent<Walker>();
    GameObject* model = player->CreateChild("Arrow");
    auto* visual = model->AddComponent<SkinnedMeshRenderer>();
    auto* arrow = model->AddComponent<Arrow>();
    arrow->player = &player->GetTransform();
    arrow->renderer = visual;
    GameObject* goal = world.CreateObject("Goal");
    // Beyond the walk's turning point at x 20, so the player never arrives and the direction to
    // the goal keeps changing.
    goal->GetTransform().SetPosition(glm::vec3(30.0f, 0.0f, 10.0f));
    world.Tick();
    // Set after one tick, so the first frame runs with no target given.
    arrow->SetTarget(&goal->GetTransform());

    bench::RunSteadyFrames(state, world, 240);
    state.counters["components"] = static_cast<double>(world.AllComponents().size());
}
BENCHMARK(BM_PresentationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
