#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "platform/media/joystick.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "player/player_oil.h"
#include "player/player_oil_carry_product_sequencer.h"
#include "player/player_types.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/player_product_container.h"

namespace player_test {

/// A definition whose products are boxes `height` tall and `depth` deep, standing on their origin.
inline ProductDefinition* AddDefinition(platform::World& world, const std::string& name, float height = 1.0f,
                                        float depth = 1.0f) {
    platform::GameObject* itemTemplate =
        world.Assets().AddTemplate("Templates/" + name, platform::GameObject::CreateTemplate(name));
    auto* definition = world.Assets().AddAsset("Products/" + name, std::make_unique<ProductDefinition>());
    definition->productItemTemplate = itemTemplate;
    definition->useCustomBounds = true;
    definition->customBounds = platform::Bounds{{0.0f, height * 0.5f, 0.0f}, {1.0f, height, depth}};
    return definition;
}

/// Generates a product of `definition` and puts it on `container`.
inline ProductItem* Give(ProductContainerBase& container, ProductDefinitionBase& definition) {
    ProductItem* item = definition.Generate(container.GetTransform());
    container.Pull(item, nullptr);
    return item;
}

/// The stick pushed toward `degrees` (0 = right, 90 = up) at full length.
inline void PushStick(platform::testing::TestWorld& test, float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    test.SetJoystick(std::cos(radians), std::sin(radians));
}

/// The game's player as the scene has it: a PlayerOil with its carried container and row layout, the
/// scene's joystick widget next to it.
struct GamePlayer {
    PlayerOil* player = nullptr;
    PlayerProductContainer* container = nullptr;
    PlayerOilCarryProductSequencer* sequencer = nullptr;
};

/// A world with the player's types registered and a joystick widget in the scene.
struct PlayerTest : ::testing::Test {
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();
    platform::Joystick* stick = nullptr;

    void SetUp() override {
        RegisterPlayerTypes();
        stick = world.CreateObject("Joystick")->AddComponent<platform::FixedJoystick>();
    }

    /// A started game player; the object is built before its hooks run, as a scene load does.
    GamePlayer MakeGamePlayer() {
        std::unique_ptr<platform::GameObject> blueprint = platform::GameObject::CreateTemplate("Player");
        blueprint->SetTag("Player");
        blueprint->AddComponent<PlayerOilCarryProductSequencer>();
        blueprint->AddComponent<PlayerProductContainer>();
        blueprint->AddComponent<PlayerOil>();
        platform::GameObject* object = world.Instantiate(*blueprint);
        test.RunFrames(1);
        return {object->GetComponent<PlayerOil>(), object->GetComponent<PlayerProductContainer>(),
                object->GetComponent<PlayerOilCarryProductSequencer>()};
    }
};

}  // namespace player_test
