/*
 * Checks how CharacterCreator turns a character template, or a player already in the scene, into
 * the complete game player. The fixture keeps a bare template and a follow camera. MakeCreator
 * puts both on a blueprint next to a carried stack and instantiates it, and the assembly has
 * already run by the time it returns. The tests then look up the object tagged Player and compare
 * its components with what the creator was given.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "frame/lazy.h"
#include "platform/animation/animator.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/renderer.h"
#include "platform/scene/transform.h"
#include "platform/scenefile/scene_file.h"
#include "player/character_creator.h"
#include "player_test_support.h"

namespace {

using platform::GameObject;
using player_test::PlayerTest;

struct CharacterCreatorTest : PlayerTest {
    platform::VirtualCamera* followCamera = nullptr;
    GameObject* bareTemplate = nullptr;

    // The base call comes first because it registers the player's types, which the template below
    // is built from.
    void SetUp() override {
        PlayerTest::SetUp();
        followCamera = world.CreateObject("VCamPlayer")->AddComponent<platform::VirtualCamera>();
        // A bare character: the game's player class and a model, nothing for physics or carrying.
        std::unique_ptr<GameObject> hero = GameObject::CreateTemplate("Hero");
        hero->AddComponent<PlayerOil>();
        GameObject* body = hero->CreateChild("Body");
        // Bounds are a centre and a size, so this box reaches from 0 to 1.8 in height: 0.9 plus
        // and minus 0.9.
        body->AddComponent<platform::SkinnedMeshRenderer>()->localBounds = {{0, 0.9f, 0}, {0.6f, 1.8f, 0.4f}};
        GameObject* hat = body->CreateChild("Hat");
        // The hat's bounds start at its own origin, so it is this offset that lifts them to 1.8
        // and up to 2.1. A measurement that ignored where the child sits would take the hat as 0
        // to 0.3 and end at 1.8.
        hat->GetTransform().SetLocalPosition({0, 1.8f, 0});
        hat->AddComponent<platform::MeshRenderer>()->localBounds = {{0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}};
        // The world's assets take ownership and the fixture only borrows the pointer. The scene
        // file test refers to this same template as "Hero".
        bareTemplate = world.Assets().AddTemplate("Templates/Hero", std::move(hero));
    }

    /// A creator object as the scene authors it, with a carried stack to hand over; its hooks run once it
    /// is complete.
    CharacterCreator* MakeCreator() {
        std::unique_ptr<GameObject> blueprint = GameObject::CreateTemplate("CharacterCreator");
        auto* rows = blueprint->AddComponent<PlayerOilCarryProductSequencer>();
        // Differs from the sequencer's default of 5, so finding 7 on the player shows that the
        // value was handed over and not just left as constructed.
        rows->capactiy = 7;
        rows->offset = {0, 1.2f, -0.4f};
        rows->frontStacking = 1.0f;
        rows->isLeaning = true;
        blueprint->AddComponent<PlayerProductContainer>()->pullSound = "Pop";
        auto* creator = blueprint->AddComponent<CharacterCreator>();
        creator->playerTemplate = bareTemplate;
        creator->vCamPlayer = followCamera;
        creator->animatorController = "PlayerController";
        // The blueprint is destroyed on return, so the creator handed back is the one on the
        // instance, which belongs to the world.
        return world.Instantiate(*blueprint)->GetComponent<CharacterCreator>();
    }
};

// The checks before the last block run without a single frame, so the assembly has to be finished
// inside Instantiate. Only the player's own start needs a frame.
TEST_F(CharacterCreatorTest, AssemblesTheWholePlayerFromABareTemplate) {
    CharacterCreator* creator = MakeCreator();
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(creator->PlayerObject(), player);
    EXPECT_EQ(player->Name(), "Player");
    EXPECT_EQ(player->Parent(), nullptr) << "at the scene root";
    EXPECT_EQ(followCamera->follow.Get(), &player->GetTransform());

    auto* animator = player->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, "PlayerController");
    EXPECT_FALSE(animator->applyRootMotion);

    auto* body = player->GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->constraints, 116);
    EXPECT_TRUE(body->FreezeRotation());

    // As tall as the hat's top: the body reaches 1.8, the hat 2.1.
    auto* capsule = player->GetComponent<platform::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_NEAR(capsule->height, 2.1f, 1e-5f);
    // Half the height, which puts the lower end of the capsule at the player's origin: 1.05 - 1.05
    // = 0.
    EXPECT_NEAR(capsule->center.y, 1.05f, 1e-5f);
    EXPECT_EQ(capsule->center.x, 0.0f);

    // The creator's components, with their authored values, inherited ones included.
    auto* rows = player->GetComponent<PlayerOilCarryProductSequencer>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->frontStacking, 1.0f);
    EXPECT_TRUE(rows->isLeaning);
    EXPECT_EQ(rows->capactiy, 7);
    EXPECT_EQ(rows->offset, glm::vec3(0, 1.2f, -0.4f));
    auto* container = player->GetComponent<PlayerProductContainer>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->pullSound, "Pop");
    EXPECT_TRUE(container->products.empty()) << "never the creator's products";

    // The creator switches its own object off once its work is done, so its own stack does not
    // stay active next to the player's.
    EXPECT_FALSE(creator->GetGameObject().ActiveSelf());

    // The assembled player starts as the game's player, with its stack found.
    test.RunFrames(1);
    auto* walker = player->GetComponent<PlayerOil>();
    EXPECT_EQ(Lazy::Of(platform::testing::RunningProcess()).playerOil.Get(), walker);
    // The walker has to find the container on its own object, not the creator's, which is inactive
    // by now.
    EXPECT_EQ(walker->Container.Get(), container);
    EXPECT_EQ(walker->rbody.Get(), body);
    EXPECT_EQ(walker->animator.Get(), animator);
}

// A player that is already tagged takes the place of the template, and a component it has is kept
// instead of doubled. The animator is still written to: its controller and root motion come from
// the creator, while the body, the collider and the stack keep their own values.
TEST_F(CharacterCreatorTest, TakesTheScenesPlayerAndAddsOnlyWhatItLacks) {
    GameObject* existing = world.CreateObject("Scene Player");
    // The tag is what the creator finds the player by, so it must be set before MakeCreator, which
    // runs the assembly.
    existing->SetTag("Player");
    auto* ownAnimator = existing->AddComponent<platform::Animator>();
    ownAnimator->controller = "Authored";
    auto* ownBody = existing->AddComponent<platform::Rigidbody>();
    auto* ownCollider = existing->AddComponent<platform::CapsuleCollider>();
    // This object has no renderers, so a capsule measured from its model would be 0 tall. The 1.5
    // is still there afterwards only if the collider is left alone.
    ownCollider->height = 1.5f;
    auto* ownStack = existing->AddComponent<PlayerOilCarryProductSequencer>();
    existing->AddComponent<PlayerOil>();

    MakeCreator();
    // The template carries a PlayerOil as well, so spawning it would make this count 2.
    EXPECT_EQ(world.FindObjectsOfType<PlayerOil>().size(), 1u) << "no second player from the template";
    EXPECT_EQ(existing->Name(), "Scene Player");
    EXPECT_EQ(existing->GetComponents<platform::Animator>().size(), 1u);
    EXPECT_EQ(ownAnimator->controller, "PlayerController");
    EXPECT_FALSE(ownAnimator->applyRootMotion);
    EXPECT_EQ(existing->GetComponents<platform::Rigidbody>().size(), 1u);
    EXPECT_EQ(ownBody->constraints, platform::kFreezeNone);
    // Counted by the base type, so an added collider of another shape would show up too.
    EXPECT_EQ(existing->GetComponents<platform::Collider>().size(), 1u);
    EXPECT_EQ(ownCollider->height, 1.5f);
    EXPECT_EQ(existing->GetComponents<PlayerOilCarryProductSequencer>().size(), 1u);
    EXPECT_EQ(ownStack->capactiy, 5) << "its own stack keeps its own values";
    // The one part of the carried stack that this player lacked, so it is added.
    EXPECT_NE(existing->GetComponent<PlayerProductContainer>(), nullptr);
    EXPECT_EQ(followCamera->follow.Get(), &existing->GetTransform());
}

// With no renderer to measure, height and centre come out as plain zeros and the player is still
// assembled and tagged. The camera and the animator controller are left unset here, so neither is
// needed for that.
TEST_F(CharacterCreatorTest, AModelWithoutRenderersGetsAFlatCapsule) {
    std::unique_ptr<GameObject> blueprint = GameObject::CreateTemplate("CharacterCreator");
    std::unique_ptr<GameObject> empty = GameObject::CreateTemplate("Ghost");
    // The test itself owns this template, not the world's assets, so it has to stay alive until
    // Instantiate has run the creator.
    blueprint->AddComponent<CharacterCreator>()->playerTemplate = empty.get();
    world.Instantiate(*blueprint);
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* capsule = player->GetComponent<platform::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->height, 0.0f);
    EXPECT_EQ(capsule->center, glm::vec3(0.0f));
}

TEST_F(CharacterCreatorTest, ASceneFileWithoutAPlayerTemplateIsRefusedBeforeAnythingIsAssembled) {
    // The argument is spliced in right after the animatorController field, so it must be empty or
    // begin with a comma for the text to stay valid JSON.
    const auto scene = [](const char* playerTemplate) {
        return std::string(R"({"objects": [{"name": "CharacterCreator", "components": [
          {"type": "PlayerOilCarryProductSequencer"}, {"type": "PlayerProductContainer"},
          {"type": "CharacterCreator", "fields": {"animatorController": "PlayerController")") +
               playerTemplate + "}}]}]}";
    };
    const platform::SceneFileResult refused = platform::LoadSceneText(scene(""), "creator.json", world);
    ASSERT_EQ(refused.problems.size(), 1u);
    // Index 2 in the path is the CharacterCreator, third in the component list after the sequencer
    // and the container.
    EXPECT_EQ(platform::FormatSceneFileProblem(refused.problems[0]),
              "creator.json: /objects/0/components/2/fields/playerTemplate: CharacterCreator needs "
              "'playerTemplate' set");
    // A refusal leaves no half-loaded scene: neither the creator nor a player exists. That is also
    // why the same world can load the corrected text next.
    EXPECT_EQ(world.Find("CharacterCreator"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);

    const platform::SceneFileResult loaded =
        platform::LoadSceneText(scene(R"(, "playerTemplate": {"template": "Hero"})"), "creator.json", world);
    // The problem list is read only when the assertion fails, so front() is not called on the
    // empty list of a successful load.
    ASSERT_TRUE(loaded.ok) << platform::FormatSceneFileProblem(loaded.problems.front());
    EXPECT_NE(world.FindWithTag("Player"), nullptr);
}

// A creator built in code does not pass the scene file's check, so it has to cope with a missing
// template itself: it logs, makes no player and deactivates its object.
TEST_F(CharacterCreatorTest, WithNothingToAssembleItSaysSoAndStepsAside) {
    std::unique_ptr<GameObject> blueprint = GameObject::CreateTemplate("CharacterCreator");
    blueprint->AddComponent<CharacterCreator>();
    auto* creator = world.Instantiate(*blueprint)->GetComponent<CharacterCreator>();
    EXPECT_EQ(creator->PlayerObject(), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_TRUE(test.LogContains("CharacterCreator on '"));
    EXPECT_FALSE(creator->GetGameObject().ActiveSelf());
    test.RunFrames(2);
}

}  // namespace
