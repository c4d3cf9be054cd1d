#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "factories/factories_types.h"
#include "factories/factory_sequencer.h"
#include "factories/pallette.h"
#include "factories/plastic_pallette.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/carry_product_sequencer.h"
#include "products/product_container.h"

namespace factories_test {

/// Registers a definition named `name` with a template of the same name; returns it.
inline ProductDefinition* AddDefinition(platform::World& world, const std::string& name,
                                        platform::GameObject** templateOut = nullptr) {
    platform::GameObject* itemTemplate =
        world.Assets().AddTemplate("Templates/" + name, platform::GameObject::CreateTemplate(name));
    auto* definition = world.Assets().AddAsset("Products/" + name, std::make_unique<ProductDefinition>());
    definition->productItemTemplate = itemTemplate;
    definition->useCustomBounds = true;
    definition->customBounds = platform::Bounds{{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    if (templateOut)
        *templateOut = itemTemplate;
    return definition;
}

/// A pallet definition as the scenes author it: a pallet (`P`) with a child "Load" holding a grid of six.
template <class P = Pallette>
ProductDefinition* AddPalletDefinition(platform::World& world, const std::string& name,
                                       int barrelCapacity = 6) {
    platform::GameObject* root = nullptr;
    ProductDefinition* definition = AddDefinition(world, name, &root);
    root->AddComponent<ProductItem>();
    root->AddComponent<P>()->barrelCapacity = barrelCapacity;
    platform::GameObject* load = root->CreateChild("Load");
    auto* grid = load->AddComponent<FactorySequencer>();
    grid->xStackingLimit = 3;
    grid->zStackingLimit = 2;
    grid->capacity = 6;
    load->AddComponent<ProductContainer>();
    return definition;
}

/// A container with a vertical stack of `capacity` on a new object named `name`.
inline ProductContainer* AddStack(platform::World& world, const std::string& name, int capacity,
                                  platform::GameObject* parent = nullptr) {
    platform::GameObject* object = world.CreateObject(name, parent);
    object->AddComponent<CarryProductSequencer>()->capactiy = capacity;
    return object->AddComponent<ProductContainer>();
}

/// Generates a product of `definition` and pulls it into `container`.
inline ProductItem* Give(ProductContainerBase& container, ProductDefinitionBase& definition) {
    ProductItem* item = definition.Generate(container.GetTransform());
    container.Pull(item, nullptr);
    return item;
}

/// The pallet at `index` of a pallet stack; none when there is none.
inline Pallette* PalletAt(ProductContainer& stack, size_t index) {
    if (index >= stack.products.size() || !stack.products[index])
        return nullptr;
    return stack.products[index]->GetComponent<Pallette>();
}

/// What the forklift does with the bottom pallet of a stack: tells it, then takes it out.
inline Pallette* TakeBottomPallet(ProductContainer& stack) {
    Pallette* bottom = PalletAt(stack, 0);
    if (!bottom)
        return nullptr;
    bottom->PalletteGrabbed();
    stack.UseProduct(0, nullptr);
    return bottom;
}

/// A test world with the factory types registered.
struct FactoriesTest : ::testing::Test {
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();

    void SetUp() override { RegisterFactoriesTypes(); }
};

}  // namespace factories_test
