#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "factories/factories_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container.h"

namespace factories_test {

/// Registers a definition named `name` with a template of the same name carrying a ProductItem.
inline ProductDefinition* AddDefinition(platform::World& world, const std::string& name) {
    platform::GameObject* itemTemplate =
        world.Assets().AddTemplate("Templates/" + name, platform::GameObject::CreateTemplate(name));
    auto* definition = world.Assets().AddAsset("Products/" + name, std::make_unique<ProductDefinition>());
    definition->productItemTemplate = itemTemplate;
    definition->useCustomBounds = true;
    definition->customBounds = platform::Bounds{{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    return definition;
}

/// Generates a product of `definition` and pulls it into `container`.
inline ProductItem* Give(ProductContainerBase& container, ProductDefinitionBase& definition) {
    ProductItem* item = definition.Generate(container.GetTransform());
    container.Pull(item, nullptr);
    return item;
}

/// A test world with the factory types registered.
struct FactoriesTest : ::testing::Test {
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();

    void SetUp() override { RegisterFactoriesTypes(); }
};

}  // namespace factories_test
