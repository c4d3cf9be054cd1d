/*
 * Checks how object transforms combine along a hierarchy and how they are read, turned, versioned
 * and reparented. Tests build small trees in a test world, change local or world values through
 * setters, and compare the pose read back with one worked out by hand or by a second route. No
 * frame is ever run, so every effect must be visible as soon as the call returns. Several tests
 * also rely on the pose version, a counter that must rise when a change above or on the object
 * moves it and stay put otherwise.
 */
#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/math.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Compares each component with an absolute tolerance, so it suits the small coordinates used here
// and not values far from the origin.
bool Near(glm::vec3 a, glm::vec3 b, float epsilon = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, epsilon));
}

TEST(Transform, ChildrenFollowParentsThroughRotationAndScale) {
    TestWorld test;
    GameObject* parent = test.GetWorld().CreateObject("Forklift");
    GameObject* child = parent->CreateChild("Seat");
    child->GetTransform().SetLocalPosition({0, 0, 1});
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    // The local offset (0,0,1) is doubled to (0,0,2), turned by the 90 degree yaw to (2,0,0), then
    // added to the parent's (10,0,0).
    EXPECT_TRUE(Near(child->GetTransform().Position(), {12, 0, 0})) << "+z turned toward +x, doubled";
    EXPECT_TRUE(Near(child->GetTransform().Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->GetTransform().LossyScale(), {2, 2, 2}));
    // The reverse direction: a world position equal to the parent's must be turned back into a
    // local offset of zero.
    child->GetTransform().SetPosition({10, 0, 0});
    EXPECT_TRUE(Near(child->GetTransform().LocalPosition(), {0, 0, 0}));
}

// The same turn given as Euler angles, as an axis and an angle, or as a quaternion ends at one pose, in
// the object's own axes and in the world's.
TEST(Transform, EveryFormOfRotateTurnsAlike) {
    TestWorld test;
    GameObject* parent = test.GetWorld().CreateObject("Crane");
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    // Every call makes a new arm with the same 30 degree pitch, so the turns under comparison
    // never add up. The tilt under a turned parent also makes own axes and world axes differ.
    const auto turned = [&](const std::function<void(Transform&)>& turn) {
        GameObject* arm = parent->CreateChild("Arm");
        arm->GetTransform().SetLocalEulerAngles({30, 0, 0});
        turn(arm->GetTransform());
        return arm->GetTransform().Forward();
    };
    for (const Space space : {Space::Self, Space::World}) {
        SCOPED_TRACE(space == Space::Self ? "self" : "world");
        const glm::vec3 byEuler = turned([&](Transform& t) { t.Rotate(glm::vec3(0, 45, 0), space); });
        // The axis has length 2 on purpose: the result must still match the 45 degree Euler turn,
        // so the axis length may not change the angle.
        const glm::vec3 byAxis = turned([&](Transform& t) { t.Rotate(glm::vec3(0, 2, 0), 45.0f, space); });
        const glm::vec3 byQuat = turned(
            [&](Transform& t) { t.Rotate(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)), space); });
        EXPECT_TRUE(Near(byEuler, byAxis));
        EXPECT_TRUE(Near(byEuler, byQuat));
        EXPECT_FALSE(Near(byEuler, turned([](Transform&) {}))) << "the turn did something";
    }
}

// A turn about the object's own up alone takes a shorter road than other Euler turns; it must end where
// the product with the whole Euler rotation does, from any pose and by any angle.
TEST(Transform, AYawAloneTurnsAsTheWholeEulerProductDoes) {
    TestWorld test;
    GameObject* object = test.GetWorld().CreateObject("Wheel");
    Transform& t = object->GetTransform();
    // The poses include a pitch one degree short of straight down and angles beyond half a turn;
    // the yaws include a negative one and 720.25, which is two full turns and a quarter of a
    // degree.
    const glm::vec3 starts[] = {{0, 0, 0}, {30, 0, 0}, {10, 200, -35}, {89, 45, 180}};
    const float yaws[] = {0.5f, -90.0f, 179.0f, 720.25f};
    for (const glm::vec3 start : starts) {
        for (const float yaw : yaws) {
            SCOPED_TRACE(::testing::Message()
                         << "from (" << start.x << ", " << start.y << ", " << start.z << ") by " << yaw);
            t.SetLocalEulerAngles(start);
            // Worked out before Rotate changes the rotation it reads. The turn is multiplied on
            // the right, which makes it a turn about the object's own axes.
            const glm::quat expected = glm::normalize(t.LocalRotation() * EulerToQuat({0, yaw, 0}));
            t.Rotate(glm::vec3(0, yaw, 0));
            const glm::quat got = t.LocalRotation();
            // A quaternion and its negative are the same rotation, so the absolute dot product
            // accepts either. The component check after it is stricter and also wants the same
            // sign.
            EXPECT_NEAR(glm::abs(glm::dot(got, expected)), 1.0f, 1e-6f);
            EXPECT_TRUE(glm::all(glm::epsilonEqual(glm::vec4(got.x, got.y, got.z, got.w),
                                                   glm::vec4(expected.x, expected.y, expected.z, expected.w),
                                                   1e-6f)));
        }
    }
}

TEST(Transform, ThePoseVersionCountsEveryChangeFromAboveAndNoRead) {
    TestWorld test;
    GameObject* root = test.GetWorld().CreateObject("Root");
    GameObject* leaf = root->CreateChild("Mid")->CreateChild("Leaf");
    GameObject* other = test.GetWorld().CreateObject("Other");
    const Transform& t = leaf->GetTransform();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"own move",
         [&] {
             leaf->GetTransform().SetLocalPosition({1, 0, 0});
         }},
        {"grandparent moved",
         [&] {
             root->GetTransform().SetPosition({0, 0, 5});
         }},
        {"grandparent turned", [&] { root->GetTransform().Rotate(glm::vec3(0, 10, 0)); }},
        {"grandparent scaled",
         [&] {
             root->GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"moved to another parent", [&] { leaf->SetParent(other); }},
        {"the new parent moved",
         [&] {
             root->GetTransform().SetPosition({0, 0, 1});
             other->GetTransform().SetPosition({0, 0, 2});
         }},
    };
    // The cases run in order on one tree and build on each other: after the reparenting case the
    // leaf hangs under the other root, which the last case needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)t.Position();
        // The version is taken after a read, so whatever a first read settles is already done. The
        // second read must then leave the number alone.
        const uint64_t before = t.PoseVersion();
        (void)t.Position();
        EXPECT_EQ(t.PoseVersion(), before) << "reading changes nothing";
        c.change();
        EXPECT_GT(t.PoseVersion(), before);
    }
}

TEST(Transform, SettingThePoseItAlreadyHasChangesNothing) {
    TestWorld test;
    Transform& t = test.GetWorld().CreateObject("Post")->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 30, 0});
    t.SetLocalScale({2, 2, 2});
    (void)t.Position();
    const uint64_t before = t.PoseVersion();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(t.LocalRotation());
    t.SetLocalScale({2, 2, 2});
    // The object has no parent, so its world position is its local one and writing it back is
    // exact; no rounding can pass for a change.
    t.SetPosition(t.Position());
    EXPECT_EQ(t.PoseVersion(), before);
}

// Turns compose without renormalising every time; the rotation still stays a rotation, where it should be.
TEST(Transform, ManySmallTurnsStayUnitAndAddUp) {
    TestWorld test;
    Transform& t = test.GetWorld().CreateObject("Wheel")->GetTransform();
    // 27000 turns of 0.01 degrees make 270 degrees. The length check catches drift away from a
    // unit quaternion, and the half degree allowed on the angle covers rounding added up over that
    // many products.
    for (int i = 0; i < 27000; ++i)
        t.Rotate(glm::vec3(0, 1, 0), 0.01f);
    EXPECT_NEAR(glm::length(t.LocalRotation()), 1.0f, 1e-5f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 270.0f, 0.5f);
}

TEST(Transform, EulerAnglesReadBackWrappedAndComposeRollPitchYaw) {
    TestWorld test;
    Transform& t = test.GetWorld().CreateObject("Arm")->GetTransform();
    t.SetEulerAngles({0, -90, 0});
    // Angles are read back in the positive range, so a yaw of -90 comes out as 270.
    EXPECT_TRUE(Near(t.EulerAngles(), {0, 270, 0}));
    t.SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(t.Forward(), {0, -1, 0})) << "positive pitch looks down";
    t.SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(Near(t.Right(), {0, 1, 0})) << "positive roll lifts +x";
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessTold) {
    TestWorld test;
    GameObject* hand = test.GetWorld().CreateObject("Hand");
    hand->GetTransform().SetPosition({0, 1, 0});
    hand->GetTransform().SetEulerAngles({0, 180, 0});
    GameObject* barrel = test.GetWorld().CreateObject("Barrel");
    barrel->GetTransform().SetPosition({3, 0, 4});
    barrel->GetTransform().SetParent(&hand->GetTransform());
    EXPECT_TRUE(Near(barrel->GetTransform().Position(), {3, 0, 4}));
    // The barrel is (3,-1,4) away from the hand; seen from a hand turned by 180 degrees, x and z
    // change sign, giving (-3,-1,-4).
    EXPECT_TRUE(Near(barrel->GetTransform().LocalPosition(), {-3, -1, -4}));
    barrel->GetTransform().SetParent(&hand->GetTransform(), false);
    // Passing false keeps the local numbers instead of the world pose, so the former offset from
    // the hand becomes the world position.
    barrel->GetTransform().SetParent(nullptr, false);
    EXPECT_TRUE(Near(barrel->GetTransform().Position(), {-3, -1, -4})) << "local pose kept at the root";
}

TEST(Transform, ChildOrderIsDataAndDetachingEmptiesTheParentAtOnce) {
    TestWorld test;
    GameObject* stack = test.GetWorld().CreateObject("Stack");
    GameObject* a = stack->CreateChild("A");
    GameObject* b = stack->CreateChild("B");
    GameObject* c = stack->CreateChild("C");
    // The order goes from A B C to B C A here, and to C B A when C is put first below.
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(stack->GetChild(0), b);
    EXPECT_EQ(stack->GetChild(2), a);
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 2u);
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(stack->GetChild(0), c);
    stack->GetTransform().DetachChildren();
    EXPECT_EQ(stack->ChildCount(), 0u);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Transform, MovingUnderAnInactiveParentDeactivatesAndBackActivates) {
    TestWorld test;
    GameObject* hidden = test.GetWorld().CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* product = test.GetWorld().CreateObject("Product");
    // The product's own flag is never touched; only the state combined with its parents changes,
    // which is why leaving the hidden parent is enough to bring it back.
    product->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_FALSE(product->ActiveInHierarchy());
    product->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(product->ActiveInHierarchy());
}

TEST(Transform, ReparentingRefusesCycles) {
    TestWorld test;
    GameObject* parent = test.GetWorld().CreateObject("P");
    GameObject* child = parent->CreateChild("C");
    // The child already hangs below this object, so the request would close a loop. It must leave
    // both existing links as they were.
    parent->GetTransform().SetParent(&child->GetTransform());
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(parent->Parent(), nullptr);
}

TEST(Transform, LookAtAndPointConversions) {
    TestWorld test;
    Transform& t = test.GetWorld().CreateObject("Camera")->GetTransform();
    t.SetPosition({0, 5, 0});
    // The target lies 5 below, so a plain look would tilt down to about (0.89, -0.45, 0). With
    // true the height difference is ignored and the view stays level.
    t.LookAt({10, 0, 0}, true);
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    const glm::vec3 local{1, 2, 3};
    EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(local)), local));
    EXPECT_TRUE(Near(t.TransformDirection({0, 0, 1}), t.Forward()));
}

}  // namespace
}  // namespace platform
