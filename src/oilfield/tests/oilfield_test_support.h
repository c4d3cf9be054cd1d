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
#include "oilfield/driller_garage.h"
#include "oilfield/oil_tank.h"
#include "oilfield/oilfield_types.h"
#include "oilfield/palette_check.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/petrol_holes_area.h"
#include "platform/animation/animator.h"
#include "platform/media/joystick.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/player_oil.h"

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

/// The walking player as the scene's creator makes it: tagged "Player", a kinematic body with a capsule,
/// steered by the world's joystick (TestWorld::SetJoystick).
inline PlayerOil* AddPlayer(platform::World& world, glm::vec3 position) {
    world.CreateObject("Joystick")->AddComponent<platform::Joystick>();
    platform::GameObject* body = world.CreateObject("Player");
    body->SetTag("Player");
    body->AddComponent<platform::Rigidbody>()->isKinematic = true;
    body->AddComponent<platform::CapsuleCollider>();
    auto* player = body->AddComponent<PlayerOil>();
    player->initialPos = position;
    player->midPosition = position;
    player->forkliftSidePosition = position;
    player->speed = 0.0f;
    return player;
}

/// The truck template "Driller": a dynamic body with a solid box, the detector canvas, truck and rig models,
/// the hose end, two spills and the exit point.
inline Driller* AddDrillerTemplate(platform::World& world) {
    platform::GameObject* made =
        world.Assets().AddTemplate("Templates/Driller", platform::GameObject::CreateTemplate("Driller"));
    made->AddComponent<platform::Rigidbody>()->constraints = 84;
    auto* box = made->AddComponent<platform::BoxCollider>();
    box->size = {2.0f, 2.0f, 4.0f};
    box->center = {0.0f, 1.0f, 0.0f};
    auto* driller = made->AddComponent<Driller>();
    platform::GameObject* canvas = made->CreateChild("Canvas");
    canvas->AddComponent<platform::Canvas>();
    for (int i = 0; i < 4; ++i)
        driller->detectorImages.emplace_back(
            canvas->CreateChild("Stage" + std::to_string(i))->AddComponent<platform::Image>());
    driller->truckAnimator = made->CreateChild("Truck")->AddComponent<platform::Animator>();
    platform::GameObject* rig = made->CreateChild("Rig");
    driller->drillerAnimator = rig->AddComponent<platform::Animator>();
    rig->SetActive(false);
    platform::GameObject* end = made->CreateChild("RopeEnd");
    end->GetTransform().SetLocalPosition({0.0f, 1.0f, -2.2f});
    driller->ropeEnd = &end->GetTransform();
    for (int i = 0; i < 2; ++i)
        driller->oilSpillfxList.emplace_back(
            made->CreateChild("Spill" + std::to_string(i))->AddComponent<platform::ParticleEffect>());
    platform::GameObject* exit = made->CreateChild("ExitPoint");
    exit->GetTransform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    driller->exitPosition = &exit->GetTransform();
    return driller;
}

/// The field, a garage "DrillerGarage" at (10, 0, 0) on its shop (unlocked by carried pallets unless
/// told), the tank and the player at the origin.
struct Garage {
    Field field;
    DrillerGarage* garage = nullptr;
    OilTank* tank = nullptr;
    PlayerOil* player = nullptr;

    explicit Garage(GameRun& run, int holes = 3, bool palletsCarried = true) : field(run.World(), holes) {
        if (palletsCarried)
            run.Prefs().SetInt(PaletteCheck::kPaletteCarriedKey, 1);
        tank = AddTank(run.World());
        player = AddPlayer(run.World(), glm::vec3(0.0f));
        platform::GameObject* object = field.shop->GetGameObject().CreateChild("DrillerGarage");
        object->SetActive(false);
        object->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        garage = object->AddComponent<DrillerGarage>();
        garage->maxDrillerAmount = 5;
        garage->drillerProductionTime = 10;
        garage->drillerTemplate = AddDrillerTemplate(run.World());
        garage->animator = object->AddComponent<platform::Animator>();
        platform::GameObject* unlocked = object->CreateChild("Unlocked");
        unlocked->SetActive(false);
        garage->unlockObject = unlocked;
        garage->progressImage = object->CreateChild("Ring")->AddComponent<platform::Image>();
        garage->progressImage->SetFillAmount(0.0f);
        garage->timerText = object->CreateChild("Label")->AddComponent<platform::Text>();
        platform::GameObject* icon = object->CreateChild("Icon");
        garage->adImageObject = icon;
        object->AddComponent<PaletteCheck>();
        auto* zone = object->AddComponent<platform::BoxCollider>();
        zone->isTrigger = true;
        zone->size = {3.0f, 1.0f, 3.0f};
        object->SetActive(true);
    }
    /// The trucks and rigs under the garage now, in child order.
    std::vector<Driller*> Drillers() const {
        std::vector<Driller*> found;
        for (const auto& child : garage->GetGameObject().Children())
            if (auto* driller = child->GetComponent<Driller>(); driller && !child->IsDestroyPending())
                found.push_back(driller);
        return found;
    }
    /// Names of the triggers the garage's door was given.
    std::vector<std::string> DoorTriggers() const {
        std::vector<std::string> names;
        for (const auto& record : garage->animator->TriggerHistory())
            names.push_back(record.name);
        return names;
    }
};

}  // namespace oilfield_test
