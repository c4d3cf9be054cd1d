/*
 * Checks how rigid bodies are found by their colliders, moved by their velocities and held back by
 * walls. The first test changes the hierarchy step by step and asks a collider for its body after
 * each change. The integration tests set velocities and constraints, run a known number of fixed
 * steps of 0.02 s and compare the pose with the distance or angle that time should give. The
 * push-out tests drive a player capsule at an obstacle and look at where it stops and which
 * contacts its spy recorded.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.h"
#include "platform/physics/tests/physics_scene.h"

namespace platform::physics_test {
namespace {

constexpr float kHalfTurnPerSecond = 3.14159265f;  // rad/s: 180 degrees per second

// The dot product of two unit quaternions is the cosine of half the angle between them: a quarter
// turn gives 0.7071, acos 45 degrees, doubled 90. The absolute value is needed because q and -q
// are the same rotation, and the cap at 1 because a dot product rounded slightly above it would
// make acos return NaN.
float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// The body a collider moves with is remembered between steps; every change of the scene's structure that
// could change the answer must be seen at once.
TEST(AttachedBody, FollowsBodiesAddedRemovedAndObjectsMovedBetweenParents) {
    PhysicsScene scene;
    GameObject* cart = scene.world.CreateObject("Cart");
    GameObject* crate = scene.world.CreateObject("Crate");
    BoxCollider* box = scene.Box("Box", glm::vec3(0.0f), glm::vec3(1.0f), false, cart);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);

    Rigidbody* cartBody = PhysicsScene::AddBody(cart, true);
    EXPECT_EQ(box->AttachedRigidbody(), cartBody) << "a body added above the collider";
    // Asking again after a step checks the remembered answer as well as the one worked out on the
    // spot.
    scene.Step();
    EXPECT_EQ(box->AttachedRigidbody(), cartBody);

    Rigidbody* crateBody = PhysicsScene::AddBody(crate, true);
    scene.Step();
    EXPECT_EQ(box->AttachedRigidbody(), cartBody) << "a body added elsewhere";
    box->GetGameObject().SetParent(crate, true);
    EXPECT_EQ(box->AttachedRigidbody(), crateBody) << "the collider moved under another body";

    // The crate's body is still above the box, so two bodies are now candidates and the search has
    // to stop at the closer one.
    Rigidbody* own = PhysicsScene::AddBody(&box->GetGameObject(), false);
    EXPECT_EQ(box->AttachedRigidbody(), own) << "a body on the collider's own object is nearest";

    // Only the component is destroyed, and the object stays under the crate. Once the step has
    // flushed it, the search falls through to the crate's body again.
    scene.world.Destroy(own);
    scene.Step();
    EXPECT_EQ(box->AttachedRigidbody(), crateBody) << "its own body destroyed";

    // Asked between the destruction call and the flush, the answer is still the doomed body; after the
    // flush it is never given again (the address sanitizer would see a stale one read).
    scene.world.Destroy(crateBody);
    EXPECT_EQ(box->AttachedRigidbody(), crateBody) << "a body is there until the flush";
    scene.Step();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr) << "the body destroyed";
}

TEST(Integration, BodiesMoveAndTurnByTheirVelocitiesExceptAlongFrozenAxes) {
    struct Case {
        const char* name;
        int constraints;
        bool kinematic;
        glm::vec3 velocity;
        glm::vec3 angularVelocity;
        glm::vec3 position;  // after one second
        glm::vec3 euler;     // after one second
        glm::vec3 velocityAfter;
    };
    // Expected values are velocity times one second, so half of kHalfTurnPerSecond gives 90
    // degrees and a sixth gives 30. The free body keeps its y velocity of 2, so no gravity acts
    // here. A frozen position axis also loses its velocity, as the player's 5 along y becomes 0,
    // whereas a kinematic body keeps the velocity it ignores.
    const Case cases[] = {
        {"free",
         kFreezeNone,
         false,
         {1, 2, -3},
         {0, kHalfTurnPerSecond / 2, 0},
         {1, 2, -3},
         {0, 90, 0},
         {1, 2, -3}},
        {"player mask 116 keeps height and stays upright",
         kFreezePositionY | kFreezeRotation,
         false,
         {1, 5, 0},
         {1.0f, kHalfTurnPerSecond / 2, 0.5f},
         {1, 0, 0},
         {0, 0, 0},
         {1, 0, 0}},
        {"yaw frozen, tilt free",
         kFreezeRotationY,
         false,
         {0, 0, 2},
         {0, 1.0f, kHalfTurnPerSecond / 6},
         {0, 0, 2},
         {0, 0, 30},
         {0, 0, 2}},
        {"position frozen, yaw free",
         kFreezePosition,
         false,
         {4, 4, 4},
         {0, -kHalfTurnPerSecond / 2, 0},
         {0, 0, 0},
         {0, 270, 0},
         {0, 0, 0}},
        {"kinematic ignores its velocities",
         kFreezeNone,
         true,
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 0},
         {0, 0, 0},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        // Frames of 1/60 s are shorter than the 0.02 s step, so some frames run no step at all.
        // Motion has to follow the steps and not the frames.
        scene.test.SetFrameSeconds(1.0 / 60.0);
        GameObject* object = scene.world.CreateObject("Body");
        Rigidbody* body = PhysicsScene::AddBody(object, c.kinematic);
        body->constraints = c.constraints;
        body->velocity = c.velocity;
        body->angularVelocity = c.angularVelocity;
        scene.test.RunFor(1.0);
        // 50 steps of 0.02 s are exactly the one second the table assumes. With another count
        // every pose below would be off, so the test stops here.
        ASSERT_EQ(scene.physics.StepCount(), 50u);
        const glm::vec3 position = body->Position();
        EXPECT_NEAR(position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(position.y, c.position.y, 1e-4f);
        EXPECT_NEAR(position.z, c.position.z, 1e-4f);
        // Comparing rotations and not Euler angles lets a turn of -90 match the 270 in the table.
        // The tolerance leaves room for float rounding: a dot product just one step below 1
        // already reads as about 0.04 degrees.
        EXPECT_LT(AngleBetween(body->Rotation(), EulerToQuat(c.euler)), 0.05f);
        EXPECT_EQ(body->velocity, c.velocityAfter);
    }
}

TEST(Integration, FreezeRotationSetsAllThreeRotationBitsAndKeepsThePositionOnes) {
    PhysicsScene scene;
    Rigidbody* body = PhysicsScene::AddBody(scene.world.CreateObject("Player"), false);
    body->constraints = kFreezePositionY;
    body->SetFreezeRotation(true);
    EXPECT_EQ(body->constraints, 116);
    EXPECT_TRUE(body->FreezeRotation());
    // One rotation bit out of three is not enough to count as frozen, and switching the freeze off
    // must clear that single bit too.
    body->constraints = kFreezePositionY | kFreezeRotationY;
    EXPECT_FALSE(body->FreezeRotation());
    body->SetFreezeRotation(false);
    EXPECT_EQ(body->constraints, kFreezePositionY);
}

TEST(Integration, YawReadsTheBodysHeadingAndBodiesOnInactiveObjectsStandStill) {
    PhysicsScene scene;
    GameObject* object = scene.world.CreateObject("Forklift");
    Rigidbody* body = PhysicsScene::AddBody(object, false);
    body->MoveRotation(EulerToQuat({0, 30, 0}));
    EXPECT_NEAR(body->Yaw(), 30.0f, 1e-3f);
    body->angularVelocity = {0, glm::radians(45.0f) / 0.02f / 10.0f, 0};  // 4.5 degrees per step
    // Ten steps of 4.5 degrees on top of the initial 30 make 75.
    scene.Step(10);
    EXPECT_NEAR(body->Yaw(), 75.0f, 1e-2f);

    body->velocity = {1, 0, 0};
    object->SetActive(false);
    // Both velocities are still set. On an active object these ten steps would add 0.2 m along x
    // and another 45 degrees.
    scene.Step(10);
    EXPECT_EQ(body->Position(), glm::vec3(0.0f));
    EXPECT_NEAR(body->Yaw(), 75.0f, 1e-2f);
}

TEST(Integration, NonFiniteVelocityIsReportedAndZeroed) {
    PhysicsScene scene;
    Rigidbody* body = PhysicsScene::AddBody(scene.world.CreateObject("Player"), false);
    body->velocity = {std::nanf(""), 0, 0};
    scene.Step(3);
    // NaN compares unequal to everything, so these checks would fail if it had leaked into the
    // position or stayed in the velocity.
    EXPECT_EQ(body->Position(), glm::vec3(0.0f));
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));
    // One line for three steps: the first step zeroes the velocity, so the later ones find a
    // finite value.
    EXPECT_EQ(scene.test.LogCount("[PHYSICS] Rigidbody on 'Player': velocity is not finite"), 1u);
}

TEST(PushOut, DynamicBodiesStopAtStaticWallsButNotAtFloorsTriggersOrWhenKinematic) {
    struct Case {
        const char* name;
        bool wall;
        bool wallIsTrigger;
        bool floor;
        bool kinematic;
        float wallYaw;
        float expectedX;  // after two seconds at 2 m/s from x = 0, capsule radius 0.4
    };
    // The wall's near face is at 3 - 0.25 = 2.75, and the capsule's centre stops one radius before
    // it, at 2.35. Unhindered, 100 steps of 0.02 s at 2 m/s cover 4 m.
    const Case cases[] = {
        {"wall", true, false, false, false, 0.0f, 3.0f - 0.25f - 0.4f},
        {"wall turned a quarter", true, false, false, false, 90.0f, 3.0f - 0.25f - 0.4f},
        {"trigger volume", true, true, false, false, 0.0f, 4.0f},
        {"floor underfoot", false, false, true, false, 0.0f, 4.0f},
        {"kinematic body", true, false, false, true, 0.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        if (c.wall) {
            // Thin along x (0.5), long along z; turned a quarter it is authored the other way round.
            const glm::vec3 size =
                c.wallYaw == 0.0f ? glm::vec3(0.5f, 3.0f, 10.0f) : glm::vec3(10.0f, 3.0f, 0.5f);
            BoxCollider* wall = scene.Box("Wall", {3, 0, 0}, size, c.wallIsTrigger);
            wall->GetTransform().SetEulerAngles({0, c.wallYaw, 0});
        }
        // Its top reaches 0.1 into the capsule's bottom: a floor that the body rests in.
        if (c.floor) {
            // The top is at -1.3 + 0.5 = -0.8 and the capsule's bottom at -0.9. The player's y is
            // frozen, so the overlap can't be resolved upwards, and it must not hold the body back
            // along x either.
            scene.Box("Floor", {0, -1.3f, 0}, {40, 1, 40}, false);
        }
        CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
        Rigidbody* body = player->AttachedRigidbody();
        // The builder makes a dynamic body, so the kinematic case switches it over here, before
        // the first step.
        body->isKinematic = c.kinematic;
        body->velocity = {2, 0, 0};
        scene.Step(100);
        const glm::vec3 position = body->Position();
        // A kinematic body is not moved by its velocity, so it is still at its starting point and
        // never reaches the wall.
        EXPECT_NEAR(position.x, c.kinematic ? 0.0f : c.expectedX, 1e-3f);
        EXPECT_NEAR(position.y, 0.0f, 1e-6f);
        EXPECT_NEAR(position.z, 0.0f, 1e-4f);
    }
}

TEST(PushOut, AContactPushedApartStillReportsItsCollision) {
    PhysicsScene scene;
    BoxCollider* wall = scene.Box("Wall", {3, 0, 0}, {0.5f, 3, 10}, false);
    CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
    player->AttachedRigidbody()->velocity = {2, 0, 0};
    // At 0.04 m per step the capsule reaches the wall's stopping point of 2.35 around step 59. It
    // is driven into the wall and pushed out again for the remaining forty or so steps, which must
    // neither hide the contact nor end and restart it.
    scene.Step(100);
    EXPECT_EQ(PhysicsScene::Spy(wall).Count(ContactKind::CollisionEnter, "Player"), 1u)
        << "pressed against the wall every step: one contact, not one per step";
    EXPECT_EQ(PhysicsScene::Spy(player).Count(ContactKind::CollisionEnter, "Wall"), 1u);
}

}  // namespace
}  // namespace platform::physics_test
