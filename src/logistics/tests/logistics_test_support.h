/*
 * Builds in code the small world that the logistics tests share: a store, a test world on top of
 * it and the objects a forklift needs, with the references between components set by hand in one
 * constructor. The constructor runs no frames, so a derived fixture or a test can still add or
 * change things before stepping the world itself. The raw pointers kept here give tests direct
 * access to the objects they check.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "actors/oil_shop.h"
#include "frame/lazy.h"
#include "logistics/forklift.h"
#include "logistics/logistics_types.h"
#include "platform/media/joystick.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "player/player_oil.h"
#include "products/carry_product_sequencer.h"
#include "products/product_container.h"

namespace logistics_test {

/// The oil shop with its boundaries, a forklift at the origin facing +z as the game's scene has it, the exit
/// button, the joystick and a camera; the player is added by the test.
struct ForkliftScene {
    // The order of these three members matters: `test` is built on `store`, and `world` is taken
    // from `test`. Reordering them would use a member before it is constructed.
    platform::MemoryStore store;
    platform::testing::TestWorld test{store};
    platform::World& world = test.GetWorld();
    platform::GameObject* boundaries = nullptr;
    platform::GameObject* exitButton = nullptr;
    Forklift* forklift = nullptr;
    CarryProductSequencer* forks = nullptr;

    explicit ForkliftScene(bool withShop = true) {
        RegisterLogisticsTypes();
        world.CreateObject("Joystick")->AddComponent<platform::FixedJoystick>();
        platform::GameObject* camera = world.CreateObject("Main Camera");
        Lazy::Of(test.GetProcess()).mainCameraTransform = &camera->GetTransform();
        exitButton = world.CreateObject("ExitButton");
        platform::GameObject* parent = nullptr;
        // Without the shop `parent` stays null, so the forklift is created with no parent and
        // `boundaries` stays null; such a test must not dereference it.
        if (withShop) {
            parent = world.CreateObject("Logistics");
            auto* shop = parent->AddComponent<OilShop>();
            boundaries = parent->CreateChild("Boundaries");
            boundaries->SetActive(false);
            shop->boundaries = boundaries;
        }
        platform::GameObject* body = world.CreateObject("Forklift", parent);
        auto* rigidbody = body->AddComponent<platform::Rigidbody>();
        // Leaves movement along x and z and turning about y free, so the forklift can drive and
        // steer but not rise, sink or tip over.
        rigidbody->constraints =
            platform::kFreezePositionY | platform::kFreezeRotationX | platform::kFreezeRotationZ;
        auto* box = body->AddComponent<platform::BoxCollider>();
        box->size = {1.6f, 2.0f, 3.0f};
        // Half of the height 2.0, so the box spans y 0 to 2 and rests on the object's origin.
        box->center = {0.0f, 1.0f, 0.0f};
        forklift = body->AddComponent<Forklift>();
        platform::GameObject* exit = body->CreateChild("ExitPoint");
        // The box reaches x = -0.8, so the driver is set down 1.7 clear of its side.
        exit->GetTransform().SetLocalPosition({-2.5f, 0.0f, 0.0f});
        forklift->exitPosition = &exit->GetTransform();
        platform::GameObject* driver = body->CreateChild("Driver");
        driver->SetActive(false);
        forklift->drivingPlayer = driver;
        forklift->forkliftAura = body->CreateChild("Aura")->AddComponent<platform::ParticleEffect>();
        // Makes Body0, Body1 and Body2; the popup tests expect level 2 to be the forklift's last.
        for (int i = 0; i < 3; ++i)
            forklift->upgradeBodies.emplace_back(body->CreateChild("Body" + std::to_string(i)));
        platform::GameObject* carried = body->CreateChild("Forks")->CreateChild("Carried");
        forks = carried->AddComponent<CarryProductSequencer>();
        carried->AddComponent<ProductContainer>();
    }

    /// The game's player at `position`: tagged, a dynamic body with a capsule.
    PlayerOil* AddPlayer(glm::vec3 position) {
        platform::GameObject* object = world.CreateObject("Player");
        object->SetTag("Player");
        object->GetTransform().SetPosition(position);
        // Keeps the upright capsule from toppling when it is pushed.
        object->AddComponent<platform::Rigidbody>()->SetFreezeRotation(true);
        object->AddComponent<platform::CapsuleCollider>();
        return object->AddComponent<PlayerOil>();
    }
    int32_t Stored(const char* key) const { return store.GetInt(key); }
};

}  // namespace logistics_test
