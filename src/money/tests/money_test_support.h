#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "building_tree/building.h"
#include "building_tree/dependency_base.h"
#include "construction/constructor.h"
#include "money/money_interactor.h"
#include "money/money_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/joystick.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text_label.h"
#include "player/player.h"

namespace money_test {

/// Shows a site once another site has been built.
class BuiltDependency : public DependencyBase {
public:
    platform::Ref<ConstructorBase> site;
    bool Check() override { return site && site->isBuilt(); }
};

/// A trigger of 3 × 2 × 3 on `object`, as pads and stacks have.
inline platform::BoxCollider* AddTrigger(platform::GameObject& object) {
    auto* trigger = object.AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3.0f, 2.0f, 3.0f};
    return trigger;
}

/// The walking character as the game's scene has it: tagged "Player", a kinematic body with a capsule, and
/// a joystick to steer it. Its speed is 0, so a pushed stick walks it on the spot.
inline Player* AddPlayer(platform::World& world, glm::vec3 position) {
    platform::GameObject* stick = world.CreateObject("Joystick");
    platform::GameObject* body = world.CreateObject("Player");
    body->SetTag("Player");
    body->GetTransform().SetPosition(position);
    body->AddComponent<platform::Rigidbody>()->isKinematic = true;
    body->AddComponent<platform::CapsuleCollider>();
    auto* player = body->AddComponent<Player>();
    player->joystick = stick->AddComponent<platform::Joystick>();
    player->speed = 0.0f;
    return player;
}

/// A tagged crate: a body with the "Player" tag but no Player component.
inline platform::GameObject* AddTaggedCrate(platform::World& world, glm::vec3 position) {
    platform::GameObject* crate = world.CreateObject("Crate");
    crate->SetTag("Player");
    crate->GetTransform().SetPosition(position);
    crate->AddComponent<platform::Rigidbody>()->isKinematic = true;
    crate->AddComponent<platform::BoxCollider>();
    return crate;
}

/// A site named `name` at `position` under `parent` (a building's object), paid by a pad of kind P with
/// its price label.
template <class P = MoneyInteractor>
P* AddPaidSite(platform::GameObject& parent, const std::string& name, glm::vec3 position, int price,
               float tickDuration = 0.1f) {
    platform::GameObject* site = parent.CreateChild(name);
    site->GetTransform().SetLocalPosition(position);
    site->AddComponent<Constructor>();
    platform::GameObject* pad = site->CreateChild("Pad");
    AddTrigger(*pad);
    auto* point = pad->AddComponent<P>();
    point->moneyAmount = price;
    point->tickDuration = tickDuration;
    point->isPermanent = true;
    point->moneyText = pad->CreateChild("Price")->AddComponent<platform::Text>();
    return point;
}

/// A game process with the money types registered; one at a time, so tables of cases make one per case.
struct Game {
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();

    Game() { RegisterMoneyTypes(); }
    /// Over a store that outlives the run (restarts).
    explicit Game(platform::MemoryStore& store) : test(store) { RegisterMoneyTypes(); }
};

}  // namespace money_test
