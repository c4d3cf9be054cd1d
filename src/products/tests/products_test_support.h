#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/carry_product_sequencer.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container.h"
#include "products/products_types.h"

namespace products_test {

/// The smallest concrete job: it stands on its own object and deals in what its allocator lists.
template <class JobBase>
class TestJob : public JobBase {
public:
    void OnCreate() override {
        this->container = this->template GetComponent<ProductContainerBase>();
        this->allocater = this->template GetComponent<ProductAllocaterBase>();
    }
    platform::Transform* WalkTransform() override { return &this->GetTransform(); }
    bool CheckProductDefinition(const ProductDefinitionBase* product) override {
        const ProductAllocaterBase* own = this->allocater.Get();
        if (!own)
            return false;
        for (const auto& kind : own->definitions) {
            if (kind.Get() == product)
                return true;
        }
        return false;
    }
    bool Available() override { return true; }
    void Activate(platform::GameObject* interactor) override {
        if (ProductAllocaterBase* own = this->allocater.Get())
            own->Activate(interactor);
    }
    void Deactivate(platform::GameObject* interactor) override {
        if (ProductAllocaterBase* own = this->allocater.Get())
            own->Deactivate(interactor);
    }
};
using TestDemandJob = TestJob<ActorDemandJobBase>;
using TestSupplyJob = TestJob<ActorSupplyJobBase>;

/// Registers a definition named `name` whose products are `height` tall (a custom box sitting on the
/// product's origin), with a template of the same name.
inline ProductDefinition* AddDefinition(platform::World& world, const std::string& name,
                                        float height = 1.0f) {
    platform::GameObject* itemTemplate =
        world.Assets().AddTemplate("Templates/" + name, platform::GameObject::CreateTemplate(name));
    auto* definition = world.Assets().AddAsset("Products/" + name, std::make_unique<ProductDefinition>());
    definition->productItemTemplate = itemTemplate;
    definition->icon = name + "Icon";
    definition->useCustomBounds = true;
    definition->customBounds = platform::Bounds{{0.0f, height * 0.5f, 0.0f}, {1.0f, height, 1.0f}};
    return definition;
}

/// A container of class C with a vertical stack of `capacity` on a new object named `name`.
template <class C = ProductContainer>
C* AddContainer(platform::World& world, const std::string& name, int capacity = 5, bool permanent = false,
                platform::GameObject* parent = nullptr) {
    platform::GameObject* object = world.CreateObject(name, parent);
    object->AddComponent<CarryProductSequencer>()->capactiy = capacity;
    C* container = object->AddComponent<C>();
    container->isPermanent = permanent;
    return container;
}

/// Generates a product of `definition` and pulls it into `container`.
inline ProductItem* Give(ProductContainerBase& container, ProductDefinitionBase& definition) {
    ProductItem* item = definition.Generate(container.GetTransform());
    container.Pull(item, nullptr);
    return item;
}

/// The definition names of the container's products, bottom first.
inline std::vector<std::string> Names(const ProductContainerBase& container) {
    std::vector<std::string> names;
    for (const auto& entry : container.products) {
        const ProductItem* item = entry.Get();
        names.push_back(item && item->definition ? item->definition->Name() : "<none>");
    }
    return names;
}

/// A test world with the product types registered.
struct ProductsTest : ::testing::Test {
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();

    void SetUp() override { RegisterProductsTypes(); }
};

}  // namespace products_test
