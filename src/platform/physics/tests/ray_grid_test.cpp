#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/math.h"
#include "platform/physics/tests/physics_scene.h"

namespace platform::physics_test {
namespace {

struct Seen {
    const Collider* collider;
    float distance;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Cast(PhysicsWorld& physics, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    std::vector<Seen> seen;
    for (const RaycastHit& hit : physics.RaycastAll(origin, direction, maxDistance))
        seen.push_back({hit.collider, hit.distance});
    return seen;
}

// What a cast must find: every collider enabled on an active object, shaped from its pose now, passed by
// the slack box test casts have always put first (which, far out, may drop a ray grazing an edge) and then
// tested exactly; nearest first and ties by id.
std::vector<Seen> EveryCollider(World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    const glm::vec3 unit = direction / glm::length(direction);
    const glm::vec3 inverse(1.0f / unit.x, 1.0f / unit.y, 1.0f / unit.z);
    std::vector<Seen> seen;
    for (Collider* collider : world.FindObjectsOfType<Collider>()) {
        const WorldShape shape = collider->ComputeWorldShape();
        if (!collider->Enabled() || !IsFinite(shape))
            continue;
        float nearest = 0.0f;
        float farthest = 0.0f;
        ShapeHit hit;
        if (RaySpanInBox(BoundsOf(shape), 1e-3f, origin, unit, inverse, maxDistance, nearest, farthest) &&
            RayCast(shape, origin, unit, maxDistance, hit))
            seen.push_back({collider, hit.distance});
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->Id() < b.collider->Id();
    });
    return seen;
}

std::vector<std::string> Names(const std::vector<Seen>& seen) {
    std::vector<std::string> names;
    for (const Seen& hit : seen)
        names.push_back(hit.collider->GetGameObject().Name());
    return names;
}

// A street of small boxes two units apart along x, with one wide ground plate under all of it: the grid's
// cells come out a few units wide, and a ray down the street crosses many of them.
class RayGridTest : public ::testing::Test {
protected:
    RayGridTest() {
        for (int i = 0; i < kBoxes; ++i)
            boxes.push_back(scene.Box("B" + std::to_string(i), {2.0f * i, 0, 0}, glm::vec3(0.5f), false));
        scene.Box("Ground", {100, -1, 0}, {400, 0.5f, 400}, false);
        scene.Step();
    }
    static constexpr int kBoxes = 100;
    PhysicsScene scene;
    std::vector<BoxCollider*> boxes;
};

TEST_F(RayGridTest, ALongRayMeetsEveryBoxOnTheWayInOrderAndAShortOneOnlyThoseNearIt) {
    const auto along = Cast(scene.physics, {-1, 0, 0}, {1, 0, 0}, kMaxFloat);
    ASSERT_EQ(along.size(), static_cast<size_t>(kBoxes));
    for (int i = 0; i < kBoxes; ++i)
        EXPECT_EQ(along[i].collider, boxes[i]);
    EXPECT_EQ(Names(Cast(scene.physics, {9, 0, 0}, {1, 0, 0}, 4.0f)), (std::vector<std::string>{"B5", "B6"}));
    // Down onto the street, and up from under the ground plate through it and a box.
    EXPECT_EQ(Names(Cast(scene.physics, {20, 5, 0}, {0, -1, 0}, 10.0f)),
              (std::vector<std::string>{"B10", "Ground"}));
    EXPECT_EQ(Names(Cast(scene.physics, {40, -5, 0}, {0, 1, 0}, 10.0f)),
              (std::vector<std::string>{"Ground", "B20"}));
    EXPECT_GT(scene.physics.GridForRays().CellCount(), 10u);
    EXPECT_EQ(scene.physics.GridForRays().WideCount(), 1u);
}

TEST_F(RayGridTest, RaysFromFarOutsideTheGridFindWhatTheyPass) {
    struct Case {
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
    };
    const Case cases[] = {
        {{-5000, 0, 0}, {1, 0, 0}, kMaxFloat},    // along the street from far before it
        {{5000, 0, 0}, {-1, 0, 0}, 4990.0f},      // back along it, stopping short of its far half
        {{50, 0, -3000}, {0, 0, 1}, kMaxFloat},   // across it
        {{50, 0, 3000}, {0, 0, 1}, kMaxFloat},    // away from it
        {{-300, 0, -300}, {1, 0, 1}, kMaxFloat},  // slantwise through one box
        {{61, 200, 1e-4f}, {0, -1, 0}, kMaxFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin.x << " " << c.origin.y << " " << c.origin.z);
        EXPECT_EQ(Cast(scene.physics, c.origin, c.direction, c.maxDistance),
                  EveryCollider(scene.world, c.origin, c.direction, c.maxDistance));
    }
    EXPECT_EQ(Cast(scene.physics, {-5000, 0, 0}, {1, 0, 0}, kMaxFloat).size(), static_cast<size_t>(kBoxes));
}

TEST_F(RayGridTest, AColliderMovedSinceTheLastRayIsSeenWhereItIsNow) {
    const auto seenAt = [&](float x) { return Names(Cast(scene.physics, {x - 1, 0, 3}, {1, 0, 0}, 2.0f)); };
    EXPECT_TRUE(seenAt(10).empty());
    // Across the grid, out beyond its edge, and back, with no step in between.
    boxes[5]->GetTransform().SetPosition({150, 0, 3});
    EXPECT_EQ(seenAt(150), std::vector<std::string>{"B5"});
    EXPECT_TRUE(Names(Cast(scene.physics, {9, 0, 0}, {1, 0, 0}, 2.0f)).empty());
    boxes[5]->GetTransform().SetPosition({900, 0, 3});
    EXPECT_TRUE(seenAt(150).empty());
    EXPECT_EQ(seenAt(900), std::vector<std::string>{"B5"});
    boxes[5]->GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(Names(Cast(scene.physics, {9, 0, 0}, {1, 0, 0}, 2.0f)), std::vector<std::string>{"B5"});
    // Moved by a parent, and grown by the step.
    GameObject* rig = scene.world.CreateObject("Rig");
    boxes[7]->GetGameObject().SetParent(rig);
    rig->GetTransform().SetPosition({0, 0, 3});
    EXPECT_EQ(seenAt(14), std::vector<std::string>{"B7"});
    boxes[7]->size = glm::vec3(8.0f);
    scene.Step();
    EXPECT_EQ(Names(Cast(scene.physics, {17, 0, 3}, {1, 0, 0}, 0.5f)), std::vector<std::string>{"B7"});
}

TEST_F(RayGridTest, SwitchingOffOrOnBetweenRaysCountsAtOnce) {
    const auto street = [&] { return Cast(scene.physics, {9, 0, 0}, {1, 0, 0}, 4.0f).size(); };
    ASSERT_EQ(street(), 2u);
    boxes[5]->GetGameObject().SetActive(false);
    boxes[6]->SetEnabled(false);
    EXPECT_EQ(street(), 0u);
    // Moved while off, and only then back on.
    boxes[5]->GetTransform().SetPosition({11, 0, 0.2f});
    EXPECT_EQ(street(), 0u);
    boxes[5]->GetGameObject().SetActive(true);
    EXPECT_EQ(street(), 1u);
    boxes[6]->SetEnabled(true);
    EXPECT_EQ(street(), 2u);
    // Made inactive, placed there while inactive, switched on.
    GameObject* late = scene.world.CreateObject("Late");
    late->SetActive(false);
    late->GetTransform().SetPosition({12, 0, 0});
    late->AddComponent<SphereCollider>()->radius = 0.3f;
    EXPECT_EQ(street(), 2u);
    late->SetActive(true);
    EXPECT_EQ(street(), 3u);
}

TEST_F(RayGridTest, DestroyedCollidersLeaveTheOthersFound) {
    for (int i = 0; i < kBoxes; i += 3)
        scene.world.Destroy(&boxes[i]->GetGameObject());
    scene.Step();
    const auto along = Cast(scene.physics, {-1, 0, 0}, {1, 0, 0}, kMaxFloat);
    EXPECT_EQ(along, EveryCollider(scene.world, {-1, 0, 0}, {1, 0, 0}, kMaxFloat));
    EXPECT_EQ(along.size(), static_cast<size_t>(kBoxes - (kBoxes + 2) / 3));
}

TEST_F(RayGridTest, ManyCollidersArrivingOrWanderingOffLayTheGridOutAnew) {
    const uint64_t before = scene.physics.GridForRays().Layouts();
    for (int i = 0; i < kBoxes; ++i)
        boxes[i]->GetTransform().SetPosition({2.0f * i, 0, 1000});
    EXPECT_EQ(Names(Cast(scene.physics, {19, 0, 1000}, {1, 0, 0}, 2.0f)), std::vector<std::string>{"B10"});
    EXPECT_GT(scene.physics.GridForRays().Layouts(), before);
}

// The grid only narrows the search: on a crowded yard of every kind of collider, moved, switched, made
// and destroyed between casts of every kind, each cast finds exactly what testing every collider finds.
TEST(RayGrid, FindsWhatTestingEveryColliderFinds) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PhysicsScene scene;
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(-40.0f, 40.0f);
        std::uniform_real_distribution<float> height(-2.0f, 3.0f);
        std::uniform_real_distribution<float> extent(0.2f, 5.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int> pick(0, 1 << 20);
        std::vector<Collider*> colliders;
        GameObject* rig = scene.world.CreateObject("Rig");
        const auto make = [&](int i) {
            const std::string name = "C" + std::to_string(i);
            const glm::vec3 at(place(random), height(random), place(random));
            GameObject* parent = i % 7 == 0 ? rig : nullptr;
            Collider* made = nullptr;
            switch (i % 3) {
                case 0:
                    made = scene.Box(name, at, {extent(random), extent(random), extent(random)}, i % 2 == 0,
                                     parent);
                    made->GetTransform().SetEulerAngles({angle(random), angle(random), 0.0f});
                    break;
                case 1: {
                    GameObject* object = scene.world.CreateObject(name, parent);
                    object->GetTransform().SetPosition(at);
                    object->AddComponent<SphereCollider>()->radius = extent(random) * 0.5f;
                    made = object->GetComponent<SphereCollider>();
                    break;
                }
                default: {
                    GameObject* object = scene.world.CreateObject(name, parent);
                    object->GetTransform().SetPosition(at);
                    object->GetTransform().SetEulerAngles({angle(random), angle(random), 0.0f});
                    auto* capsule = object->AddComponent<CapsuleCollider>();
                    capsule->radius = extent(random) * 0.3f;
                    capsule->height = extent(random) * 2.0f;
                    made = capsule;
                    break;
                }
            }
            colliders.push_back(made);
        };
        int count = 0;
        for (; count < 300; ++count)
            make(count);
        scene.Box("Ground", {0, -3, 0}, {120, 0.5f, 120}, false);
        const auto any = [&]() -> Collider& { return *colliders[pick(random) % colliders.size()]; };
        for (int round = 0; round < 60; ++round) {
            // Some move (now and then far off), some switch, the rig moves them all, one goes, one comes.
            for (int k = 0; k < 8; ++k) {
                const float reach = k == 0 ? 25.0f : 1.0f;
                any().GetTransform().SetPosition(glm::vec3(place(random), height(random), place(random)) *
                                                 reach);
            }
            any().GetGameObject().SetActive(pick(random) % 2 == 0);
            any().SetEnabled(pick(random) % 2 == 0);
            rig->GetTransform().SetPosition({unit(random) * 5.0f, 0.0f, unit(random) * 5.0f});
            if (round % 5 == 0) {
                Collider& doomed = any();
                colliders.erase(std::find(colliders.begin(), colliders.end(), &doomed));
                scene.world.Destroy(&doomed.GetGameObject());
                make(count++);
                scene.Step();
            }
            for (int ray = 0; ray < 12; ++ray) {
                glm::vec3 origin(place(random), height(random), place(random));
                glm::vec3 direction(unit(random), unit(random) * 0.3f, unit(random));
                float maxDistance = 4.0f;
                switch (ray % 4) {
                    case 1:
                        maxDistance = kMaxFloat;
                        break;
                    case 2:
                        origin *= 20.0f;
                        direction = -origin;
                        maxDistance = kMaxFloat;
                        break;
                    case 3:
                        direction = ray % 8 == 3 ? glm::vec3(0, -1, 0) : glm::vec3(1, 0, 0);
                        maxDistance = 60.0f;
                        break;
                    default:
                        break;
                }
                ASSERT_EQ(Cast(scene.physics, origin, direction, maxDistance),
                          EveryCollider(scene.world, origin, direction, maxDistance))
                    << "round " << round << " ray " << ray;
            }
        }
    }
}

}  // namespace
}  // namespace platform::physics_test
