#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include <functional>

#include "actors/oil_shop.h"
#include "frame/ad_service.h"
#include "frame/camera_focus_service.h"
#include "oilfield/driller.h"
#include "oilfield/oil_tank.h"
#include "oilfield/oilfield_types.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/petrol_holes_area.h"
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

/// Rewarded videos on demand: ready or not, answered at once or when the test says, once or twice.
class ScriptedAds : public AdService {
public:
    enum class Answer { Watched, Failed, Late, Twice };
    bool ready = false;
    Answer answer = Answer::Watched;
    std::vector<std::string> placements;
    std::vector<std::function<void(bool)>> pending;

    bool isRewardedReady() override { return ready; }
    void showRewarded(std::function<void(bool)> callback, std::string placement) override {
        placements.push_back(std::move(placement));
        switch (answer) {
            case Answer::Watched:
                callback(true);
                break;
            case Answer::Failed:
                callback(false);
                break;
            case Answer::Late:
                pending.push_back(std::move(callback));
                break;
            case Answer::Twice:
                callback(true);
                callback(true);
                break;
        }
    }
    /// Answers every late request with `watched`.
    void AnswerLate(bool watched) {
        const std::vector<std::function<void(bool)>> waiting = std::move(pending);
        pending.clear();
        for (const auto& callback : waiting)
            callback(watched);
    }
};

/// One run of the game over a store that outlives it, with camera visits recorded and videos scripted.
struct GameRun {
    RecordingCameraFocus camera;
    ScriptedAds ads;
    std::unique_ptr<platform::testing::TestWorld> test;

    explicit GameRun(platform::MemoryStore& store, uint64_t seed = 1)
        : test(std::make_unique<platform::testing::TestWorld>(store, seed)) {
        RegisterOilfieldTypes();
        CameraFocusService::Install(test->GetProcess(), &camera);
        AdService::Install(test->GetProcess(), &ads);
    }
    ~GameRun() {
        CameraFocusService::Install(test->GetProcess(), nullptr);
        AdService::Install(test->GetProcess(), nullptr);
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

/// The hole template "PetrolHole" (1000 oil, an inactive indicator).
inline PetrolHole* AddHoleTemplate(platform::World& world) {
    platform::GameObject* made = world.Assets().AddTemplate(
        "Templates/PetrolHole", platform::GameObject::CreateTemplate("PetrolHole"));
    auto* hole = made->AddComponent<PetrolHole>();
    platform::GameObject* indicator = made->CreateChild("Indicator");
    indicator->SetActive(false);
    hole->indicator = &indicator->GetTransform();
    return hole;
}

/// The shop "Oilfield" with its fence and its field "HoleField" at (10, 0, 20): `count` holes 0.5 to 2 away.
struct Field {
    OilShop* shop = nullptr;
    PetrolHolesArea* area = nullptr;

    Field(platform::World& world, int count) {
        platform::GameObject* root = world.CreateObject("Oilfield");
        root->SetActive(false);
        shop = root->AddComponent<OilShop>();
        platform::GameObject* fence = root->CreateChild("Boundaries");
        fence->SetActive(false);
        shop->boundaries = fence;
        platform::GameObject* field = root->CreateChild("HoleField");
        field->GetTransform().SetLocalPosition({10.0f, 0.0f, 20.0f});
        shop->petrolholesArea = &field->GetTransform();
        area = field->AddComponent<PetrolHolesArea>();
        area->petrolHoleTemplate = AddHoleTemplate(world);
        area->startingCount = count;
        area->minDistanceFromCenter = 0.5f;
        area->maxDistanceFromCenter = 2.0f;
        root->SetActive(true);
    }
    /// The holes now under the field, in child order.
    std::vector<PetrolHole*> Holes() const {
        std::vector<PetrolHole*> holes;
        for (const auto& child : area->GetGameObject().Children())
            if (auto* hole = child->GetComponent<PetrolHole>(); hole && !child->IsDestroyPending())
                holes.push_back(hole);
        return holes;
    }
};

}  // namespace oilfield_test
