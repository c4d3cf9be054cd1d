/*
 * Casts rays through a small road scene and checks which colliders come back, in what order and at
 * what distance. The fixture lays out a row of colliders along +x, and the tests cast along it,
 * usually from inside the car at the origin. Some tests move, disable or reparent pieces between
 * casts, with or without a step, to show that a ray sees the scene as it stands at that moment.
 * The last one covers the overload that writes into the caller's vector.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/physics/tests/physics_scene.h"

namespace platform::physics_test {
namespace {

struct Seen {
    std::string name;
    float distance;
};

// Keeps the order of the hits, so a test that compares element by element also checks the sorting.
std::vector<Seen> Names(const std::vector<RaycastHit>& hits) {
    std::vector<Seen> seen;
    for (const RaycastHit& hit : hits) {
        seen.push_back({hit.Object().Name(), hit.distance});
    }
    return seen;
}

// GoogleTest builds a new fixture for each test, so a test may move or switch off pieces without
// affecting the others.
class RaycastTest : public ::testing::Test {
protected:
    // A car casting ahead of itself along +x through everything a road holds.
    RaycastTest() {
        car = scene.Box("Car", {0, 0, 0}, {2, 1, 1}, false);
        // The body is kinematic, so a step does not carry the car away from where a test puts it.
        PhysicsScene::AddBody(&car->GetGameObject(), true);
        scene.Trigger("PumpZone", {3, 0, 0}, glm::vec3(1.0f));
        auto* sphere = scene.world.CreateObject("Cone")->AddComponent<SphereCollider>();
        sphere->GetTransform().SetPosition({6, 0, 0});
        sphere->radius = 0.5f;
        BoxCollider* turned = scene.Box("Barrier", {9, 0, 0.1f}, glm::vec3(1.0f), false);
        turned->GetTransform().SetEulerAngles({0, 45, 0});
        auto* capsule = scene.world.CreateObject("Player")->AddComponent<CapsuleCollider>();
        capsule->GetTransform().SetPosition({12, 0, 0});
        capsule->direction = 2;
        capsule->radius = 0.5f;
        // Switched off, it would otherwise be entered at 4.5 - 0.25 = 4.25, between the pump zone
        // and the cone.
        scene.Box("Hidden", {4.5f, 0, 0}, glm::vec3(0.5f), false)->SetEnabled(false);
        scene.Box("Far", {30, 0, 0}, glm::vec3(1.0f), false);
        // Its box reaches the ray, the sphere itself does not.
        auto* offside = scene.world.CreateObject("Offside")->AddComponent<SphereCollider>();
        // The centre is sqrt(0.8² + 0.8²) = 1.13 from the ray, more than the radius of 1, while
        // the bounding box reaches down to -0.2 in y and z and so contains the ray's line.
        offside->GetTransform().SetPosition({7.5f, 0.8f, 0.8f});
        offside->radius = 1.0f;
    }

    PhysicsScene scene;
    BoxCollider* car = nullptr;
};

TEST_F(RaycastTest, ReportsTriggersAndTheCastersOwnColliderNearestFirst) {
    const auto hits = scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f);
    const std::vector<std::string> expected = {"Car", "PumpZone", "Cone", "Barrier", "Player"};
    // The ray starts inside the car, which counts as distance 0. Zone and cone are centre minus
    // half extent: 3 - 0.5 and 6 - 0.5. The barrier, turned 45 degrees, has its nearest corner
    // 0.7071 before its centre at 9, but that corner lies 0.1 to the side of the ray, and a 45
    // degree face recedes by the same 0.1, giving 9.1 - 0.7071 = 8.393. The player is 12 - 0.5.
    const std::vector<float> distances = {0.0f, 2.5f, 5.5f, 9.1f - 0.70710678f, 11.5f};
    const std::vector<Seen> seen = Names(hits);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, expected[i]);
        EXPECT_NEAR(seen[i].distance, distances[i], 1e-4f) << expected[i];
    }
    EXPECT_EQ(hits[0].collider, car);
    EXPECT_NEAR(hits[1].point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);
}

TEST_F(RaycastTest, LengthAndDirectionScaleLimitWhatIsReported) {
    struct Case {
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        size_t hits;
        const char* last;
    };
    // The zone is entered at 2.5, so 3.5 reaches it and 2.49 does not. Without a limit the far box
    // at 29.5 joins the five nearer ones. Backwards only the car is met, because the ray starts
    // inside it.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 3.5f, 2, "PumpZone"},  // 3.5 ahead of the car, as cars look
        {{0, 0, 0}, {5, 0, 0}, 3.5f, 2, "PumpZone"},  // an unnormalised direction measures the same
        {{0, 0, 0}, {1, 0, 0}, 2.49f, 1, "Car"},      {{0, 0, 0}, {1, 0, 0}, kMaxFloat, 6, "Far"},
        {{0, 0, 0}, {-1, 0, 0}, kMaxFloat, 1, "Car"}, {{0, 5, 0}, {1, 0, 0}, kMaxFloat, 0, ""},
    };
    for (const Case& c : cases) {
        const auto hits = scene.physics.RaycastAll(c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(hits.size(), c.hits) << c.maxDistance;
        // back() on an empty vector is undefined, so the case without hits checks the count alone.
        if (!hits.empty()) {
            EXPECT_EQ(hits.back().Object().Name(), c.last);
        }
    }
}

TEST_F(RaycastTest, ABadRayReportsNoHitsAndSaysWhy) {
    EXPECT_TRUE(scene.physics.RaycastAll({0, 0, 0}, {0, 0, 0}, 10.0f).empty());
    EXPECT_TRUE(scene.physics.RaycastAll({0, std::nanf(""), 0}, {1, 0, 0}, 10.0f).empty());
    EXPECT_TRUE(scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, -1.0f).empty());
    // Three casts leave two matching log lines, so an empty result does not by itself mean that
    // something was logged.
    EXPECT_EQ(scene.test.LogCount("[PHYSICS] RaycastAll"), 2u);
}

TEST_F(RaycastTest, SeesMovesAndSwitchesAtOnceWithoutAStep) {
    scene.world.Find("PumpZone")->SetActive(false);
    scene.world.Find("Hidden")->GetComponent<BoxCollider>()->SetEnabled(true);
    // The car now spans -11 to -9, wholly behind the ray's origin. With the zone inactive and the
    // cone at 5.5 beyond the length of 5, only the newly enabled box remains.
    car->GetTransform().SetPosition({-10, 0, 0});
    const auto hits = scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 5.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Object().Name(), "Hidden");
    EXPECT_NEAR(hits[0].distance, 4.25f, 1e-5f);
}

TEST_F(RaycastTest, AfterAStepSeesWhatMovedSinceItselfOrThroughAParentAndNothingStale) {
    GameObject* rig = scene.world.CreateObject("Rig");
    BoxCollider* hung = scene.Box("Hung", {0, 5, 0}, glm::vec3(1.0f), false);
    hung->GetGameObject().SetParent(rig);
    // The step comes before the moves, so anything it remembers about poses is out of date by the
    // time the later rays are cast.
    scene.Step();
    const auto names = [&](glm::vec3 origin) {
        std::vector<std::string> seen;
        for (const RaycastHit& hit : scene.physics.RaycastAll(origin, {1, 0, 0}, 40.0f))
            seen.push_back(hit.Object().Name());
        return seen;
    };
    EXPECT_EQ(names({-1, 5, 0}), std::vector<std::string>{"Hung"});
    // Moved by its parent, by itself, and back: each ray sees the pose of that moment.
    rig->GetTransform().SetPosition({0, 10, 0});
    EXPECT_TRUE(names({-1, 5, 0}).empty());
    EXPECT_EQ(names({-1, 15, 0}), std::vector<std::string>{"Hung"});
    hung->GetTransform().SetPosition({0, 20, 0});
    EXPECT_EQ(names({-1, 20, 0}), std::vector<std::string>{"Hung"});
    EXPECT_TRUE(names({-1, 15, 0}).empty());
    car->GetTransform().SetPosition({20, 0, 0});
    // The car now spans 19 to 21. Nothing else on the road lies in that stretch, so a hit left
    // over from another pose would change the count.
    const auto road = scene.physics.RaycastAll({19, 0, 0}, {1, 0, 0}, 2.0f);
    ASSERT_EQ(road.size(), 1u);
    EXPECT_EQ(road[0].Object().Name(), "Car");
}

TEST_F(RaycastTest, ACallersBufferIsFilledAfreshAndKeepsItsStorage) {
    scene.Step();
    std::vector<RaycastHit> hits;
    scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 40.0f, hits);
    const std::vector<RaycastHit> fresh = scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 40.0f);
    ASSERT_EQ(hits.size(), fresh.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, fresh[i].collider);
        EXPECT_FLOAT_EQ(hits[i].distance, fresh[i].distance);
    }
    // The first cast found more hits than the next will, so the shorter result fits the existing
    // capacity. An unchanged data pointer then shows that the vector was refilled in place and not
    // replaced.
    const RaycastHit* storage = hits.data();
    scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 5.0f, hits);
    EXPECT_LT(hits.size(), fresh.size());
    EXPECT_EQ(hits.data(), storage);
}

}  // namespace
}  // namespace platform::physics_test
