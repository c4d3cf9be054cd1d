/*
 * Tests the small helpers for lists, transforms, vectors, navigation and component copying, mostly
 * at the edges their callers depend on: empty input, ties, missing paths and mismatched classes.
 * Most tests call a helper once or over a short table and check the result directly. The
 * destruction test also runs a frame, and the random ones draw from the running process.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "extensions/component_extensions.h"
#include "extensions/list_extensions.h"
#include "extensions/nav_mesh_extensions.h"
#include "extensions/transform_extensions.h"
#include "extensions/vector_extensions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/media/mesh_filter.h"
#include "platform/scene/process.h"
#include "products/simple_product_container_sequencer.h"
#include "products_test_support.h"

namespace {

using platform::GameObject;
using products_test::ProductsTest;

using UtilitiesTest = ProductsTest;

// The result is a pointer so that null can stand for an empty list.
TEST_F(UtilitiesTest, GetRandomAnswersNoneForAnEmptyListAndAnElementOtherwise) {
    const std::vector<int> empty;
    EXPECT_EQ(ListExtensions::GetRandom(platform::testing::RunningProcess(), empty), nullptr);

    const std::vector<int> values = {4, 8, 15};
    std::vector<int> seen;
    // With even draws, a given value stays unseen in 60 picks with a chance of (2/3)^60, about 3
    // in 10^11.
    for (int i = 0; i < 60; ++i) {
        const int* picked = ListExtensions::GetRandom(platform::testing::RunningProcess(), values);
        ASSERT_NE(picked, nullptr);
        // The pointer must lie inside the list's own storage, so it names an element and not a
        // copy.
        ASSERT_GE(picked, values.data());
        ASSERT_LT(picked, values.data() + values.size());
        seen.push_back(*picked);
    }
    for (int value : values)
        EXPECT_NE(std::count(seen.begin(), seen.end(), value), 0) << value;
}

TEST_F(UtilitiesTest, ShuffleKeepsTheElementsAndLeavesTheEngineGeneratorAlone) {
    // A copy by value, which keeps the generator's state from before the shuffle for the
    // comparison at the end.
    const platform::Random engineBefore = test.GetProcess().GetRandom();
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    ListExtensions::Shuffle(platform::testing::RunningProcess(), list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // An even shuffle of eight elements gives back the original order once in 8! = 40,320 times.
    EXPECT_NE(list, sorted) << "eight elements came back in order";

    // The engine's draws go on as if no shuffle had happened.
    platform::Random untouched = engineBefore;
    EXPECT_EQ(test.GetProcess().GetRandom().NextU64(), untouched.NextU64());
}

// Left and right are both 1 away from the origin, so swapping them in the list swaps the answer.
// Far comes first each time, which shows that order counts only between equal distances.
TEST_F(UtilitiesTest, GetClosestObjectPrefersTheEarlierOnATie) {
    auto place = [&](const char* name, glm::vec3 position) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<SimpleProductContainerSequencer>();
    };
    auto* far = place("Far", {10, 0, 0});
    auto* left = place("Left", {-1, 0, 0});
    auto* right = place("Right", {1, 0, 0});
    EXPECT_EQ(TransformExtensions::GetClosestObject<SimpleProductContainerSequencer>({far, left, right}, {}),
              left);
    EXPECT_EQ(TransformExtensions::GetClosestObject<SimpleProductContainerSequencer>({far, right, left}, {}),
              right);
    EXPECT_EQ(TransformExtensions::GetClosestObject<SimpleProductContainerSequencer>({}, {}), nullptr);
}

// Each mesh adds its minimum and maximum corner, moved into the root's space. Turned by 45
// degrees, the cube's (1, 1, 1) lands on (√2, 1, 0) and its opposite corner on (-√2, -1, 0).
TEST_F(UtilitiesTest, LocalBoundsTakeOnlyTwoCornersOfEachMeshAndTheOrigin) {
    GameObject* root = world.CreateObject("Crate");
    GameObject* turned = root->CreateChild("Turned");
    turned->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    turned->AddComponent<platform::MeshFilter>()->localBounds = platform::Bounds{{0, 0, 0}, {2, 2, 2}};
    GameObject* lifted = root->CreateChild("Lifted");
    lifted->GetTransform().SetLocalPosition({0, 5, 0});
    lifted->AddComponent<platform::MeshFilter>()->localBounds =
        platform::Bounds{{0, 0, 0}, {0.2f, 0.2f, 0.0f}};

    const platform::Bounds box = TransformExtensions::GetLocalBoundsForObject(root->GetTransform());
    // The turned cube's two corners land on the x axis (z = 0); its other six corners are not looked at.
    EXPECT_NEAR(box.Min().x, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(box.Max().x, std::sqrt(2.0f), 1e-4f);
    // A box around all eight corners would reach √2 both ways in z, since (1, 1, -1) turns to z =
    // -√2.
    EXPECT_NEAR(box.Min().z, 0.0f, 1e-4f);
    EXPECT_NEAR(box.Max().z, 0.0f, 1e-4f);
    EXPECT_NEAR(box.Min().y, -1.0f, 1e-4f);
    // The top comes from the lifted mesh, 5 + 0.2 / 2 = 5.1, and the bottom from the cube.
    EXPECT_NEAR(box.Max().y, 5.1f, 1e-4f);

    // Without meshes the box is the origin alone.
    const platform::Bounds bare =
        TransformExtensions::GetLocalBoundsForObject(world.CreateObject("Bare")->GetTransform());
    EXPECT_EQ(bare.size, glm::vec3(0.0f));
    EXPECT_EQ(bare.centre, glm::vec3(0.0f));
}

// The children are detached during the call, so new ones can be added and counted straight away,
// while references to the old ones still hold until the frame ends.
TEST_F(UtilitiesTest, DestroyAllChildrenEmptiesTheTransformAtOnce) {
    GameObject* parent = world.CreateObject("Shelf");
    const platform::Ref<GameObject> first = parent->CreateChild("A");
    const platform::Ref<GameObject> second = parent->CreateChild("B");
    TransformExtensions::DestroyAllChildren(parent->GetTransform());
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_TRUE(first && second) << "destruction waits for the end of the frame";
    test.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

// Covers a 3-4-5 triangle with a large height difference, two points that differ in height alone,
// and a span across x = 0: 4 and 3 give 5.
TEST_F(UtilitiesTest, DistanceXZIgnoresHeight) {
    struct Case {
        glm::vec3 from, to;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 100, 4}, 5.0f},
        {{1, -7, 1}, {1, 7, 1}, 0.0f},
        {{-2, 0, 0}, {2, 0, 3}, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(VectorExtensions::DistanceXZ(c.from, c.to), c.distance);
}

// The largest float keeps a caller that compares the distance with an arrival threshold from
// taking a missing path for an arrival, as 0 would.
TEST_F(UtilitiesTest, PathRemainingDistanceIsTheLargestFloatWithoutAPath) {
    auto* agent = world.CreateObject("Walker")->AddComponent<platform::NavMeshAgent>();
    EXPECT_EQ(NavMeshExtensions::GetPathRemainingDistance(*agent), std::numeric_limits<float>::max());
}

TEST_F(UtilitiesTest, GetCopyOfCopiesAuthoredFieldsOnlyBetweenTheSameClass) {
    auto* source = world.CreateObject("Source")->AddComponent<SimpleProductContainerSequencer>();
    source->capactiy = 9;
    source->arrangeOffset = {0, 0, 2};
    auto* target = world.CreateObject("Target")->AddComponent<SimpleProductContainerSequencer>();
    EXPECT_EQ(ComponentExtensions::GetCopyOf(*target, *source), target);
    EXPECT_EQ(target->capactiy, 9);
    EXPECT_EQ(target->arrangeOffset, glm::vec3(0, 0, 2));

    auto* other = world.CreateObject("Other")->AddComponent<CarryProductSequencer>();
    // A different class gives null and leaves the target untouched, so its capacity is still the
    // default 5 and not the source's 9.
    EXPECT_EQ(ComponentExtensions::GetCopyOf(*other, *source), nullptr);
    EXPECT_EQ(other->capactiy, 5);

    // AddComponent creates a component of the source's own class on the host and copies the
    // fields; the cast confirms the class.
    GameObject* host = world.CreateObject("Host");
    auto* added =
        dynamic_cast<SimpleProductContainerSequencer*>(ComponentExtensions::AddComponent(*host, *source));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->capactiy, 9);
}

}  // namespace
