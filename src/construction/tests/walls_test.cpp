/*
 * Checks how a room's rectangles become walls and a floor. The fixture builds a room with a
 * WallsCreator, the tests hang groups, walls or a floor under it, and Init(creator) passes the
 * creator's defaults down and sizes rectangles and meshes. The tests call Init directly and read
 * the result; the last one also runs a frame, after which the components that did the building are
 * gone and the placed objects remain.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "construction/construction_types.h"
#include "construction/floor_data.h"
#include "construction/wall_data.h"
#include "construction/wall_group.h"
#include "construction/walls_creator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::GameObject;
using platform::LayoutElement;
using platform::RectTransform;

struct WallsTest : ::testing::Test {
    platform::testing::TestWorld test;
    // Refers into test, which therefore has to be declared first: members are initialised in
    // declaration order.
    platform::World& world = test.GetWorld();
    WallsCreator* creator = nullptr;

    void SetUp() override {
        RegisterConstructionTypes();
        GameObject* room = world.CreateObject("Room");
        room->AddComponent<RectTransform>()->sizeDelta = {8.0f, 6.0f};
        creator = room->AddComponent<WallsCreator>();
        creator->height = 2.5f;
        creator->thickness = 0.2f;
    }

    /// A group of three walls with meshes, laid out along `Layout`.
    template <class Layout>
    WallGroup* AddGroup(GameObject& parent, glm::vec2 split) {
        GameObject* side = parent.CreateChild("Side");
        side->AddComponent<RectTransform>();
        side->AddComponent<Layout>();
        auto* group = side->AddComponent<WallGroup>();
        group->wallLenght = split;
        for (const char* name : {"First", "Opening", "Last"}) {
            GameObject* wall = side->CreateChild(name);
            wall->AddComponent<RectTransform>()->sizeDelta = {4.0f, 3.0f};
            wall->AddComponent<WallData>()->wallMesh = wall->CreateChild("Mesh");
        }
        return group;
    }

    // Includes inactive walls and returns them in child order, First, Opening, Last, which the
    // indexed expectations rely on.
    static std::vector<WallData*> Walls(const WallGroup& group) {
        return group.GetGameObject().GetComponentsInChildren<WallData>(true);
    }
};

TEST_F(WallsTest, TheSplitPointsGiveTheThreeWallsTheirShares) {
    // The split points are percentages along the side: 30 and 70 give 30, 70 - 30 = 40 and 100 -
    // 70 = 30. A vertical group counts them from its last wall, so 20 and 70 give the first wall
    // 100 - 70 = 30, the middle one 50 and the last one 20.
    struct Case {
        const char* name;
        bool horizontal;
        glm::vec2 split;
        std::array<float, 3> shares;
    } const cases[] = {
        {"horizontal, 30 and 70", true, {30.0f, 70.0f}, {0.3f, 0.4f, 0.3f}},
        {"horizontal, the defaults", true, {40.0f, 60.0f}, {0.4f, 0.2f, 0.4f}},
        {"vertical, 20 and 70", false, {20.0f, 70.0f}, {0.3f, 0.5f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& room = creator->GetGameObject();
        // Each case adds another group to the same room. Walls searches inside the new group, so
        // earlier ones do not disturb the count of three.
        WallGroup* group = c.horizontal ? AddGroup<platform::HorizontalLayoutGroup>(room, c.split)
                                        : AddGroup<platform::VerticalLayoutGroup>(room, c.split);
        group->Init(creator);
        const std::vector<WallData*> walls = Walls(*group);
        ASSERT_EQ(walls.size(), 3u);
        for (size_t i = 0; i < walls.size(); ++i) {
            const LayoutElement* element = walls[i]->GetComponent<LayoutElement>();
            ASSERT_NE(element, nullptr);
            EXPECT_FLOAT_EQ(c.horizontal ? element->flexibleWidth : element->flexibleHeight, c.shares[i]);
        }
    }
}

TEST_F(WallsTest, ThicknessAndHeightComeFromTheNearestLevelThatSetsThem) {
    WallGroup* group = AddGroup<platform::HorizontalLayoutGroup>(creator->GetGameObject(), {30.0f, 70.0f});
    const std::vector<WallData*> walls = Walls(*group);
    // The overrides have to be in place before Init reads them. The creator offers thickness 0.2
    // and height 2.5; the group replaces the height with 3, one wall sets its own thickness and
    // another its own height.
    walls[1]->thickness = 0.05f;
    walls[2]->height = 4.0f;
    group->height = 3.0f;
    group->Init(creator);

    const RectTransform* side = group->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(side->Height(), 0.2f) << "the group takes the creator's thickness";
    const std::array<float, 3> thickness = {0.2f, 0.05f, 0.2f};
    const std::array<float, 3> height = {3.0f, 3.0f, 4.0f};
    for (size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE(walls[i]->GetGameObject().Name());
        // In a horizontal group the rectangle keeps its width of 4, while its height becomes the
        // thickness and replaces the 3 that AddGroup set.
        const RectTransform* rect = walls[i]->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(rect->Height(), thickness[i]);
        EXPECT_FLOAT_EQ(rect->Width(), 4.0f);
        const GameObject* mesh = walls[i]->wallMesh.Get();
        // The mesh is scaled to width, thickness and height, then moved half its height along
        // negative z: -1.5 for a height of 3, -2 for 4.
        EXPECT_EQ(mesh->GetTransform().LocalScale(), glm::vec3(4.0f, thickness[i], height[i]));
        EXPECT_EQ(mesh->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, -height[i] / 2.0f));
    }
}

TEST_F(WallsTest, WallsOfANestedRoomAreLeftToTheirOwnCreator) {
    WallGroup* group = AddGroup<platform::HorizontalLayoutGroup>(creator->GetGameObject(), {30.0f, 70.0f});
    GameObject* inner = group->GetGameObject().CreateChild("Inner");
    inner->AddComponent<RectTransform>();
    // Its own WallsCreator makes Inner a separate room, although it hangs below the outer group.
    inner->AddComponent<WallsCreator>();
    GameObject* innerWall = inner->CreateChild("InnerWall");
    innerWall->AddComponent<RectTransform>()->sizeDelta = {1.0f, 1.0f};
    innerWall->AddComponent<WallData>();

    group->Init(creator);
    EXPECT_EQ(innerWall->GetComponent<LayoutElement>(), nullptr);
    EXPECT_EQ(innerWall->GetComponent<RectTransform>()->sizeDelta, glm::vec2(1.0f, 1.0f));
    // Counting InnerWall would give the group four walls, so the message about a number other than
    // 3 must be absent.
    EXPECT_FALSE(test.LogContains("instead of 3"));
}

TEST_F(WallsTest, TheFloorCoversTheRoomAndSinksByItsOffset) {
    GameObject* floorObject = creator->GetGameObject().CreateChild("Floor");
    auto* floorRect = floorObject->AddComponent<RectTransform>();
    auto* floor = floorObject->AddComponent<FloorData>();
    floor->thickness = 0.1f;
    floor->yOffset = 0.3f;
    floor->Init(creator);
    EXPECT_EQ(floorObject->GetTransform().LocalScale(), glm::vec3(8.0f, 6.0f, 0.1f));
    // Half the thickness minus the offset: 0.05 - 0.3 = -0.25. The floor's own thickness of 0.1
    // applies here, not the creator's 0.2.
    EXPECT_FLOAT_EQ(floorRect->anchoredPosition3D.z, 0.05f - 0.3f);
}

TEST_F(WallsTest, AfterTheFirstFrameOnlyThePlacedWallsRemain) {
    WallGroup* group = AddGroup<platform::HorizontalLayoutGroup>(creator->GetGameObject(), {30.0f, 70.0f});
    group->Init(creator);
    GameObject* floorObject = creator->GetGameObject().CreateChild("Floor");
    floorObject->AddComponent<RectTransform>();
    floorObject->AddComponent<FloorData>();
    // Copied before the frame, because the WallData that leads to the mesh is removed during it.
    // The Ref taken next can then tell whether the mesh object itself survived.
    const glm::vec3 meshScale = Walls(*group)[0]->wallMesh->GetTransform().LocalScale();
    platform::Ref<GameObject> firstMesh = Walls(*group)[0]->wallMesh;

    test.RunFrames(1);
    // Looks the room up by name, since creator and group point to components that no longer exist
    // after the frame.
    GameObject& room = *world.Find("Room");
    EXPECT_TRUE(room.GetComponentsInChildren<WallData>(true).empty());
    EXPECT_TRUE(room.GetComponentsInChildren<WallGroup>(true).empty());
    EXPECT_TRUE(room.GetComponentsInChildren<FloorData>(true).empty());
    EXPECT_TRUE(room.GetComponentsInChildren<platform::LayoutGroup>(true).empty());
    EXPECT_TRUE(room.GetComponentsInChildren<LayoutElement>(true).empty());
    EXPECT_TRUE(room.GetComponentsInChildren<WallsCreator>(true).empty());
    // The mesh objects were created without a RectTransform, so they do not add to the six.
    EXPECT_EQ(room.GetComponentsInChildren<RectTransform>(true).size(), 6u)
        << "room, side, three walls, floor";
    ASSERT_TRUE(firstMesh.Alive());
    EXPECT_EQ(firstMesh->GetTransform().LocalScale(), meshScale);
}

}  // namespace
