/*
 * Loads worlds from scene text and checks both outcomes. A complete scene goes into a GameRun,
 * gets a player with barrels and runs until site A is built, so one test follows the authored
 * fields from the text to the live objects, the panel, the dependent site and the saved record.
 * The other test loads texts that break a placement or content rule, and expects one located
 * problem and a world with nothing added.
 */
#include <string>

#include <gtest/gtest.h>

#include "construction/constructor_dependency.h"
#include "construction/indexed_constructor.h"
#include "construction/wall_group.h"
#include "construction_test_support.h"
#include "platform/scenefile/scene_file.h"
#include "platform/ui/image.h"

namespace {

using construction_test::AddPlayer;
using construction_test::Carry;
using construction_test::GameRun;
using construction_test::Named;
using platform::MemoryStore;
using platform::World;

// A root building with a products-only site A that shows a sign when built, and a site C that waits for A.
constexpr const char* kScene = R"({
  "version": 1,
  "assets": [{"path": "Products/Barrel", "type": "ProductDefinition",
              "fields": {"icon": "BarrelIcon", "productItemTemplate": {"template": "BarrelModel"}}}],
  "templates": [
    {"path": "Templates/BarrelModel", "object": {"name": "BarrelModel"}},
    {"path": "Templates/Row", "object": {
      "name": "Row",
      "components": [
        {"type": "Image"}, {"type": "Text"},
        {"type": "ConstructorItemUI", "fields": {
          "productImage": {"object": "Row"}, "amountText": {"object": "Row", "component": "Text"}}}
      ]}},
    {"path": "Templates/Hall", "object": {"name": "Hall", "components": [{"type": "Building"}]}},
    {"path": "Templates/Base", "object": {
      "name": "Base",
      "components": [{"type": "Building", "fields": {"appearDuration": 0.5}}],
      "children": [
        {"name": "Sign"},
        {"name": "A", "components": [
          {"type": "Constructor", "fields": {"constructionTemplate": {"template": "Hall"}}},
          {"type": "EventActivator"},
          {"type": "SceneObjectActivator", "fields": {"objects": [{"object": "Base/Sign"}]}}
         ],
         "children": [{"name": "Pad",
           "components": [
             {"type": "BoxCollider", "fields": {"isTrigger": true, "size": {"x": 3, "y": 1, "z": 3}}},
             {"type": "ConstructorProductInteractor", "fields": {
               "isPermanent": true, "moneyAmount": 0, "tickDuration": 0.1, "productTickDuration": 0.5,
               "moneySprite": "Money", "uiContents": {"object": "Base/A/Pad/Contents"},
               "constructorItemUITemplate": {"template": "Row"},
               "requirements": {"items": [{"productDefinition": {"asset": "Barrel"}, "amount": 2}]}}}
           ],
           "children": [{"name": "Contents"}]}]},
        {"name": "C", "position": {"x": 10, "y": 0, "z": 0}, "components": [
          {"type": "IndexedConstructor", "fields": {"machineIndex": 1, "focusWhenUnlocked": false}},
          {"type": "ConstructorDependency", "fields": {"constructors": [{"object": "Base/A"}]}},
          {"type": "ConstructorPrefsDependency", "fields": {"definitons": []}}
        ]},
        {"name": "Room", "components": [
          {"type": "RectTransform"}, {"type": "WallsCreator", "fields": {"height": 2, "thickness": 0.2}}],
         "children": [{"name": "Side", "components": [
           {"type": "RectTransform"}, {"type": "HorizontalLayoutGroup"},
           {"type": "WallGroup", "fields": {"wallLenght": {"x": 30, "y": 70}, "height": -1}}],
           "children": [{"name": "W", "components": [
             {"type": "RectTransform"}, {"type": "WallData", "fields": {"thickness": -1, "wallMesh": null}}]},
            {"name": "F", "components": [
             {"type": "RectTransform"}, {"type": "FloorData", "fields": {"yOffset": 0.02}}]}]}]}
      ]}}
  ],
  "objects": [
    {"name": "Floors", "components": [{"type": "Floors", "fields": {"shops": [{"template": "Base"}]}}]}
  ]
})";

TEST(ConstructionScene, ASceneFileBuildsTheTreeAndAPlayerWithBarrelsUnlocksIt) {
    MemoryStore store;
    GameRun run(store);
    World& world = run.World();
    const platform::SceneFileResult loaded = platform::LoadSceneText(kScene, "construction.json", world);
    // A load without problems also covers parts that the later checks leave alone, such as the
    // Room branch with its wall group, null mesh and negative sizes.
    ASSERT_TRUE(loaded.ok) << platform::FormatSceneFileProblem(loaded.problems.front());
    // Neither A nor its pad has a position in the text, so a player at the origin stands on the
    // pad. The two barrels are exactly what the requirement asks for.
    Player* player = AddPlayer(world, {0.0f, 0.0f, 0.0f});
    Carry(*player, *world.Assets().Load<ProductDefinition>("Products/Barrel"), 2);
    // The text holds Base as a template and lists it in the shops of Floors; the live tree looked
    // up below is there after this frame.
    run.test->RunFrames(1);

    const Building* base = Named<Building>(world, "Base");
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->appearDuration, 0.5f);
    // The sign is listed in A's SceneObjectActivator, so it stays hidden until A is built.
    EXPECT_FALSE(base->GetGameObject().FindChild("Sign")->ActiveSelf());
    // Named also returns inactive objects, which matters here: C is switched off while A is
    // unbuilt, and a search of active objects alone would miss it.
    const Constructor* c = Named<IndexedConstructor>(world, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
    // The object called "Pad" in the text goes by "A_interactor" once live, and the store key read
    // at the end is that name with "Base_" in front.
    const auto* pad = Named<ConstructorProductInteractor>(world, "A_interactor");
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->requirements.items.size(), 1u);
    EXPECT_EQ(pad->requirements.items[0].productDefinition->icon, "BarrelIcon");
    const platform::Transform* contents = pad->uiContents.Get();
    // The panel has a money row at index 0 even though the price is 0, so the barrel's row is
    // child 1.
    ASSERT_EQ(contents->ChildCount(), 2u);
    EXPECT_EQ(contents->GetChild(1)->GetGameObject().GetComponent<platform::Image>()->sprite, "BarrelIcon");

    // Two barrels at one per 0.5 s take about a second, well within the limit of five.
    ASSERT_TRUE(run.test->RunUntil([&] { return Named<Constructor>(world, "A")->isBuilt(); }, 5.0));
    EXPECT_TRUE(base->GetGameObject().FindChild("Sign")->ActiveSelf());
    EXPECT_TRUE(c->GetGameObject().ActiveSelf());
    EXPECT_TRUE(run.test->LogContains("Construction built: Base_A Animate: true"));
    EXPECT_TRUE(run.camera.visits.empty()) << "C asks for no visit";
    // A fully delivered item stays in the record with amount 0 instead of being dropped. Stored
    // amounts are matched by position on the next load, so dropping one would shift those after
    // it.
    EXPECT_EQ(store.GetString("Base_A_interactor"),
              R"({"items":[{"productDefinition":{"instanceID":0},"amount":0}]})");
}

TEST(ConstructionScene, AProductPadOutsideItsSiteAndAWorldWithoutARootBuildingAreRefused) {
    // Each text breaks one rule, and the expected problem gives the place as a path from the root.
    // In the first, children/1 is Pad: its ancestor Base has no Constructor, and the one on its
    // sibling A does not count.
    struct Case {
        const char* what;
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"a product pad beside its site",
         R"({"templates": [{"path": "Templates/Base", "object": {"name": "Base",
               "components": [{"type": "Building"}],
               "children": [{"name": "A", "components": [{"type": "Constructor"}]},
                            {"name": "Pad", "components": [{"type": "ConstructorProductInteractor"}]}]}}]})",
         "world.json: /templates/0/object/children/1/components/0: ConstructorProductInteractor needs a "
         "Constructor on its object or an ancestor within template 'Templates/Base'"},
        {"floors without shops", R"({"objects": [{"name": "Floors", "components": [{"type": "Floors"}]}]})",
         "world.json: /objects/0/components/0/fields/shops: Floors needs at least one entry in 'shops' that "
         "is "
         "not null"},
        {"floors with a null shop",
         R"({"objects": [{"name": "Floors", "components": [{"type": "Floors", "fields": {"shops": [null]}}]}]})",
         "world.json: /objects/0/components/0/fields/shops: Floors needs at least one entry in 'shops' that "
         "is "
         "not null"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        MemoryStore store;
        // A new world for each case keeps leftovers of one text out of the checks on the next.
        GameRun run(store);
        const platform::SceneFileResult loaded = platform::LoadSceneText(bad.text, "world.json", run.World());
        ASSERT_EQ(loaded.problems.size(), 1u);
        EXPECT_EQ(platform::FormatSceneFileProblem(loaded.problems[0]), bad.problem);
        // A refused text must leave nothing behind, not even its valid parts. The two Floors texts
        // would show up here as a root object, and the misplaced pad in the template lookup that
        // follows.
        EXPECT_TRUE(run.World().Roots().empty());
        EXPECT_EQ(run.World().Assets().FindTemplate("Templates/Base"), nullptr);
    }
}

}  // namespace
