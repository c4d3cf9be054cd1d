#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "building_tree/building.h"
#include "construction/construction_types.h"
#include "construction/constructor.h"
#include "construction/constructor_product_interactor.h"
#include "construction/event_activator.h"
#include "construction/floors.h"
#include "frame/ad_service.h"
#include "frame/camera_focus_service.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/joystick.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "player/player.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/carry_product_sequencer.h"
#include "products/player_product_container.h"
#include "products/tests/products_test_support.h"

namespace construction_test {

/// Remembers every camera visit asked for, by the visited object's name.
class RecordingCameraFocus : public CameraFocusService {
public:
    std::vector<std::string> visits;
    void AddUnlockedArea(platform::GameObject& area) override { visits.push_back(area.Name()); }
};

/// Remembers every interstitial asked for, with how many outside-service events had been sent before it.
class RecordingAds : public AdService {
public:
    struct Request {
        InterstitialPlacement placement;
        size_t eventsBefore;
    };
    std::vector<Request> requests;
    platform::Process* process = nullptr;

    bool showInterstitial(InterstitialPlacement placement, std::function<void()> /*callback*/ = {}) override {
        requests.push_back({placement, process ? process->ServiceEvents().Events().size() : 0});
        return false;
    }
};

/// One run of the game over a store that outlives it, with the camera and ad services recording.
struct GameRun {
    RecordingCameraFocus camera;
    RecordingAds ads;
    std::unique_ptr<platform::testing::TestWorld> test;

    explicit GameRun(platform::MemoryStore& store)
        : test(std::make_unique<platform::testing::TestWorld>(store)) {
        RegisterConstructionTypes();
        CameraFocusService::Install(platform::testing::RunningProcess(), &camera);
        AdService::Install(platform::testing::RunningProcess(), &ads);
        ads.process = &test->GetProcess();
    }
    ~GameRun() { test.reset(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    platform::World& World() { return test->GetWorld(); }
};

/// A building template at "Templates/<name>".
inline Building* AddBuildingTemplate(platform::World& world, const std::string& name) {
    platform::GameObject* root =
        world.Assets().AddTemplate("Templates/" + name, platform::GameObject::CreateTemplate(name));
    return root->AddComponent<Building>();
}

/// A site named `name` under `building` (a template or a live building) that builds `builds`.
template <class Site = Constructor>
Site* AddSite(platform::GameObject& building, const std::string& name, const Building* builds = nullptr) {
    platform::GameObject* object = building.CreateChild(name);
    Site* site = object->AddComponent<Site>();
    if (builds)
        site->constructionTemplate = &builds->GetGameObject();
    return site;
}

/// A permanent product payment point with a 3 x 3 trigger pad under `site`, `offset` from it.
inline ConstructorProductInteractor* AddProductPad(ConstructorBase& site, int32_t moneyAmount,
                                                   glm::vec3 offset = glm::vec3(0.0f)) {
    platform::GameObject* object = site.GetGameObject().CreateChild("Pad");
    object->GetTransform().SetLocalPosition(offset);
    auto* trigger = object->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3.0f, 1.0f, 3.0f};
    auto* pad = object->AddComponent<ConstructorProductInteractor>();
    pad->isPermanent = true;
    pad->moneyAmount = moneyAmount;
    pad->tickDuration = 0.1f;
    pad->productTickDuration = 0.5f;
    return pad;
}

/// A site named `name` in `building` that builds `builds`, is paid on a product pad with `price` and
/// reports its construction.
inline Constructor* AddReportingSite(Building& building, const std::string& name, const Building& builds,
                                     int32_t price) {
    Constructor* site = AddSite(building.GetGameObject(), name, &builds);
    site->GetGameObject().AddComponent<EventActivator>();
    AddProductPad(*site, price);
    return site;
}

/// The world's start: a Floors whose first template is `root`.
inline Floors* AddFloors(platform::World& world, Building& root) {
    Floors* floors = world.CreateObject("Floors")->AddComponent<Floors>();
    floors->shops.emplace_back(&root);
    return floors;
}

/// A standing player at `position`: a kinematic body tagged "Player" with a capsule, a carried stack of
/// `capacity` and the joystick the test drives.
inline Player* AddPlayer(platform::World& world, glm::vec3 position, int capacity = 10) {
    platform::GameObject* body = world.CreateObject("Player");
    body->SetTag("Player");
    body->GetTransform().SetPosition(position);
    body->AddComponent<platform::Rigidbody>()->isKinematic = true;
    body->AddComponent<platform::CapsuleCollider>();
    body->AddComponent<CarryProductSequencer>()->capactiy = capacity;
    body->AddComponent<PlayerProductContainer>();
    auto* stick = body->AddComponent<platform::Joystick>();
    auto* player = body->AddComponent<Player>();
    player->joystick = stick;
    return player;
}

/// Puts `count` products of `definition` on the player's stack.
inline void Carry(Player& player, ProductDefinitionBase& definition, int count) {
    auto* container = player.GetComponent<ProductContainerBase>();
    for (int i = 0; i < count; ++i)
        container->Pull(definition.Generate(container->GetTransform()), nullptr);
}

/// How many products of `definition` the player carries.
inline int Carried(const Player& player, const ProductDefinitionBase& definition) {
    int count = 0;
    for (const auto& entry : player.GetComponent<ProductContainerBase>()->products) {
        const ProductItem* item = entry.Get();
        count += item && item->definition == &definition ? 1 : 0;
    }
    return count;
}

/// The first live component of class T whose object is named `name`, inactive ones included.
template <class T>
T* Named(platform::World& world, const std::string& name) {
    for (T* found : world.FindObjectsOfType<T>(true)) {
        if (found->GetGameObject().Name() == name)
            return found;
    }
    return nullptr;
}

}  // namespace construction_test
