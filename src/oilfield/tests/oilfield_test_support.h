#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "frame/ad_service.h"
#include "frame/camera_focus_service.h"
#include "oilfield/driller.h"
#include "oilfield/oil_tank.h"
#include "oilfield/oilfield_types.h"
#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"

namespace oilfield_test {

/// Remembers every camera visit asked for, by the visited object's name, and the wait set last.
class RecordingCameraFocus : public CameraFocusService {
public:
    std::vector<std::string> visits;
    void AddUnlockedArea(platform::GameObject& area) override { visits.push_back(area.Name()); }
};

/// One run of the game over a store that outlives it, with camera visits recorded.
struct GameRun {
    RecordingCameraFocus camera;
    std::unique_ptr<platform::testing::TestWorld> test;

    explicit GameRun(platform::MemoryStore& store, uint64_t seed = 1)
        : test(std::make_unique<platform::testing::TestWorld>(store, seed)) {
        RegisterOilfieldTypes();
        CameraFocusService::Install(test->GetProcess(), &camera);
    }
    ~GameRun() {
        CameraFocusService::Install(test->GetProcess(), nullptr);
        test.reset();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    platform::World& World() { return test->GetWorld(); }
    platform::PreferencesStore& Prefs() { return test->GetProcess().Prefs(); }
};

/// "OilTank" with `sockets` sockets, one model and animator per level and an exclamation mark; enabled
/// (and so started) on creation.
inline OilTank* AddTank(platform::World& world, int sockets = 2) {
    platform::GameObject* object = world.CreateObject("OilTank");
    object->SetActive(false);
    auto* tank = object->AddComponent<OilTank>();
    for (int i = 0; i < sockets; ++i) {
        platform::GameObject* socket = object->CreateChild("Socket" + std::to_string(i));
        tank->connections.push_back({&socket->GetTransform(), {}});
    }
    for (int level = 0; level < 3; ++level) {
        platform::GameObject* model = object->CreateChild("Model" + std::to_string(level));
        tank->oilTanks.emplace_back(model);
        tank->_tankAnimators.emplace_back(model->AddComponent<platform::Animator>());
    }
    platform::GameObject* mark = object->CreateChild("Exclamation");
    mark->SetActive(false);
    tank->exclamationCanvas = mark;
    object->SetActive(true);
    return tank;
}

/// A drilled rig holding `oil`, not started by a garage: enough for the tank to draw from.
inline Driller* AddRig(platform::World& world, const std::string& name, float oil) {
    platform::GameObject* object = world.CreateObject(name);
    auto* rig = object->AddComponent<Driller>();
    rig->storageKey = name;
    rig->isConstructed = true;
    rig->drillerState.storageKey = name;
    rig->drillerState.isConstructed = true;
    rig->drillerState.oilAmount = oil;
    rig->drillerState.initialAmount = oil;
    return rig;
}

}  // namespace oilfield_test
