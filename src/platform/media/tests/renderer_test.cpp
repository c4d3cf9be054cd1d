/*
 * Checks materials, world boxes, mesh data and blend shapes on renderers in a headless test world.
 * Several tests build a template, instantiate it and compare the copies, because authored fields
 * must carry over while later changes stay with one copy. The box tests use poses whose results
 * can be worked out by hand. Bad blend shape input is checked both through the log and through the
 * state it must leave alone.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/media/media_types.h"
#include "platform/media/mesh_filter.h"
#include "platform/media/renderer.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

struct RendererFixture : ::testing::Test {
    TestWorld test;
    World& world = test.GetWorld();

    void SetUp() override { RegisterMediaTypes(); }
};

// The tolerance absorbs the rounding that a rotation brings into the matrix, where exact
// comparison could fail.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(RendererFixture, EachCopyRecoloursOnlyItself) {
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Car");
    auto* body = templ->CreateChild("Body")->AddComponent<MeshRenderer>();
    body->materials = {{"Paint", {1.0f, 0.0f, 0.0f, 1.0f}, {}}, {"Glass", {0.8f, 0.9f, 1.0f, 0.5f}, {}}};
    // Gives the template a texture scale of its own, so the test covers the nested list inside a
    // material as well as its colour.
    body->materials[0].SetTextureScale("_BaseMap", {2.0f, 2.0f});

    GameObject* first = world.Instantiate(*templ);
    GameObject* second = world.Instantiate(*templ);
    auto* firstBody = first->GetComponentInChildren<MeshRenderer>();
    auto* secondBody = second->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(firstBody && secondBody);
    ASSERT_EQ(secondBody->materials.size(), 2u);

    // Changes go through both accessors, MainMaterial and GetMaterial(0), which lead to the same
    // first material.
    firstBody->MainMaterial().colour = {0.0f, 0.0f, 1.0f, 1.0f};
    firstBody->GetMaterial(0)->SetTextureScale("_BaseMap", {4.0f, 1.0f});

    EXPECT_EQ(firstBody->GetMaterial(0)->colour, (Colour{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(secondBody->GetMaterial(0)->colour, (Colour{1.0f, 0.0f, 0.0f, 1.0f}));
    // The template is checked along with the second copy: a material shared in either direction
    // would show the blue here or there.
    EXPECT_EQ(body->GetMaterial(0)->colour, (Colour{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(secondBody->GetMaterial(0)->GetTextureScale("_BaseMap"), glm::vec2(2.0f, 2.0f));
    EXPECT_EQ(secondBody->GetMaterial(1)->name, "Glass");
    // The list has two materials, so index 2 is the first one past the end and gives null.
    EXPECT_EQ(secondBody->GetMaterial(2), nullptr);
}

TEST_F(RendererFixture, TextureScalesAreKeptPerProperty) {
    Material tile;
    // A property that was never set reads as a scale of 1 by 1.
    EXPECT_EQ(tile.GetTextureScale("_BaseMap"), glm::vec2(1.0f, 1.0f));
    tile.SetTextureScale("_BaseMap", {3.0f, 0.5f});
    tile.SetTextureScale("_DetailMap", {2.0f, 2.0f});
    // Setting the same property again replaces its entry. The list therefore ends with two entries
    // after three calls, and the other property keeps its value.
    tile.SetTextureScale("_BaseMap", {6.0f, 1.0f});
    EXPECT_EQ(tile.GetTextureScale("_BaseMap"), glm::vec2(6.0f, 1.0f));
    EXPECT_EQ(tile.GetTextureScale("_DetailMap"), glm::vec2(2.0f, 2.0f));
    EXPECT_EQ(tile.textureScales.size(), 2u);
}

TEST_F(RendererFixture, MainMaterialIsMadeWhenMissing) {
    auto* arrow = world.CreateObject("Arrow")->AddComponent<MeshRenderer>();
    // GetMaterial does not create anything, so it gives null here; the MainMaterial call below is
    // what adds the entry.
    EXPECT_EQ(arrow->GetMaterial(), nullptr);
    arrow->MainMaterial().colour.a = 0.5f;
    ASSERT_EQ(arrow->materials.size(), 1u);
    EXPECT_FLOAT_EQ(arrow->materials[0].colour.a, 0.5f);
}

TEST_F(RendererFixture, WorldBoundsCarryTheLocalBoxThroughThePose) {
    GameObject* tank = world.CreateObject("Tank");
    tank->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    // The rotation is a quarter turn, so the box stays aligned with the axes and its world size is
    // exact, not enlarged.
    tank->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    tank->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto* renderer = tank->AddComponent<MeshRenderer>();
    // Scaling by 2 turns the centre into (0, 2, 1) and the size into (2, 4, 6). The turn swaps x
    // and z, giving (1, 2, 0) and (6, 4, 2), and the position then adds 5 to x.
    renderer->localBounds = {{0.0f, 1.0f, 0.5f}, {1.0f, 2.0f, 3.0f}};

    const Bounds box = renderer->WorldBounds();
    // Turned a quarter to the right: local z runs along world x.
    ExpectNear(box.centre, {6.0f, 2.0f, 0.0f});
    ExpectNear(box.size, {6.0f, 4.0f, 2.0f});
}

TEST_F(RendererFixture, BoundsUnderAnObjectSkipHiddenRenderersUnlessAsked) {
    GameObject* player = world.CreateObject("Player");
    auto* bodyRenderer = player->CreateChild("Body")->AddComponent<SkinnedMeshRenderer>();
    // Along y the body covers 0 to 2, the hat below 2 to 3 and the aura 4 to 6, so the top of the
    // merged box tells which of them were counted.
    bodyRenderer->localBounds = {{0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}};
    GameObject* hat = player->CreateChild("Hat");
    hat->GetTransform().SetLocalPosition({0.0f, 2.5f, 0.0f});
    hat->AddComponent<MeshRenderer>()->localBounds = {{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.5f}};
    GameObject* aura = player->CreateChild("Aura");
    aura->AddComponent<MeshRenderer>()->localBounds = {{0.0f, 5.0f, 0.0f}, {1.0f, 2.0f, 1.0f}};
    // The aura is hidden by its inactive object, while the hat is hidden in the cases by disabling
    // its component, so both ways of hiding are covered.
    aura->SetActive(false);

    struct Case {
        const char* name;
        bool hatEnabled;
        bool includeHidden;
        float maxY;
    };
    // With the hat shown the top is 3, and without it the body's 2. Asking for hidden renderers
    // raises it to the aura's 6, with the hat disabled as well.
    const Case cases[] = {
        {"visible only", true, false, 3.0f},
        {"hat hidden", false, false, 2.0f},
        {"hidden included", false, true, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hat->GetComponent<MeshRenderer>()->SetEnabled(c.hatEnabled);
        const std::optional<Bounds> box = RendererBoundsUnder(*player, c.includeHidden);
        ASSERT_TRUE(box.has_value());
        EXPECT_NEAR(box->Max().y, c.maxY, 1e-4f);
        // The body is counted in all the cases, so the bottom stays at 0.
        EXPECT_NEAR(box->Min().y, 0.0f, 1e-4f);
    }
    // With no renderer the result is empty rather than a box of size zero.
    EXPECT_FALSE(RendererBoundsUnder(*world.CreateObject("Empty")).has_value());
}

TEST_F(RendererFixture, MeshBoxIsAuthoredDataThatCopiesKeep) {
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Note");
    // The mesh filter sits on an object with no renderer, so its box is checked as data in its own
    // right.
    auto* filter = templ->AddComponent<MeshFilter>();
    filter->mesh = "note";
    filter->localBounds = {{0.0f, 0.05f, 0.0f}, {1.2f, 0.1f, 0.6f}};
    auto* copy = world.Instantiate(*templ)->GetComponent<MeshFilter>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mesh, "note");
    EXPECT_EQ(copy->localBounds.size, glm::vec3(1.2f, 0.1f, 0.6f));
    EXPECT_EQ(copy->localBounds.centre, glm::vec3(0.0f, 0.05f, 0.0f));
}

TEST_F(RendererFixture, BlendShapeWeightsGrowAndRejectBadInput) {
    auto* pump = world.CreateObject("Pump")->AddComponent<SkinnedMeshRenderer>();
    pump->SetBlendShapeWeight(0, 75.0f);
    // Skips index 1, so the list grows to three entries and the gap reads as 0.
    pump->SetBlendShapeWeight(2, 10.0f);
    EXPECT_FLOAT_EQ(pump->GetBlendShapeWeight(0), 75.0f);
    EXPECT_FLOAT_EQ(pump->GetBlendShapeWeight(1), 0.0f);
    EXPECT_FLOAT_EQ(pump->GetBlendShapeWeight(2), 10.0f);
    // Reading past the end gives 0 and does not grow the list; the size is still 3 in the checks
    // below.
    EXPECT_FLOAT_EQ(pump->GetBlendShapeWeight(9), 0.0f);

    struct Case {
        const char* name;
        int index;
        float weight;
    };
    // The largest accepted index is one below kMaxBlendShapes, so the constant itself is the first
    // index refused. The two bad weights aim at index 0, which exists, so that an overwrite would
    // be noticed.
    const Case bad[] = {
        {"negative index", -1, 5.0f},
        {"index past any mesh", SkinnedMeshRenderer::kMaxBlendShapes, 5.0f},
        {"not a number", 0, std::nanf("")},
        {"infinite", 0, INFINITY},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message from an earlier one cannot satisfy the check.
        test.GetLog().Clear();
        pump->SetBlendShapeWeight(c.index, c.weight);
        EXPECT_TRUE(test.LogContains("[PRESENTATION] renderer on 'Pump': blend shape"));
        EXPECT_EQ(pump->blendShapeWeights.size(), 3u);
        EXPECT_FLOAT_EQ(pump->GetBlendShapeWeight(0), 75.0f);
    }
}

}  // namespace
}  // namespace platform
