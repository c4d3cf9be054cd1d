/*
 * Checks the navigation mesh at two levels. The first tests hand footprints straight to
 * NavMeshBackend::Build and query the result; the SurfaceFixture tests create floors, colliders
 * and agents in a world and let the surface collect its own source. Expected lengths and
 * clearances are worked out from the layout by hand, with some slack because the mesh is built
 * from voxels. Positions are in metres, and a footprint's y holds world z.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_backend.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_types.h"
#include "platform/navigation/straight_line_backend.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Corner 0 is the minimum and corner 2 the maximum. DistanceToRectangle reads just those two, so
// it needs boxes made in this order, not ones that went through Sorted.
NavFootprint Box(float minX, float minZ, float maxX, float maxZ) {
    return {glm::vec2{minX, minZ}, glm::vec2{maxX, minZ}, glm::vec2{maxX, maxZ}, glm::vec2{minX, maxZ}};
}

// A 40 x 20 floor from (-20, -10) to (20, 10), with a wall across x = 0 from z = -10 to z = 6: the only
// way from the left half to the right half is the 4 m gap at the top.
NavMeshSource WalledFloor() {
    NavMeshSource source;
    source.floor = Box(-20, -10, 20, 10);
    source.blocked.push_back(Box(-1, -10, 1, 6));
    return source;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
// function that returns one. A failed build therefore comes back as null, and callers assert the
// pointer before using it.
std::unique_ptr<NavMeshBackend> BuildOrFail(const NavMeshSource& source,
                                            const NavMeshSettings& settings = {}) {
    std::string error;
    std::unique_ptr<NavMeshBackend> backend = NavMeshBackend::Build(source, settings, error);
    EXPECT_TRUE(backend) << error;
    return backend;
}

// Distance in the plane from `point` to the axis-aligned rectangle; 0 inside.
float DistanceToRectangle(glm::vec3 point, const NavFootprint& box) {
    // On each axis at most one difference is positive, and 0 wins between the edges. For the point
    // (-3, 0, 8) and the wall (-1, -10) to (1, 6), dx is 2 and dz is 2, which gives about 2.83.
    const float dx = std::max({box[0].x - point.x, 0.0f, point.x - box[2].x});
    const float dz = std::max({box[0].y - point.z, 0.0f, point.z - box[2].y});
    return std::hypot(dx, dz);
}

// The footprint's corners sorted, so that two footprints of one area compare equal whatever corner
// they start from.
NavFootprint Sorted(NavFootprint footprint) {
    // Box(-2, -2, 2, 2) becomes (-2, -2), (-2, 2), (2, -2), (2, 2). The winding is lost, so the
    // result is good for comparing and no longer describes an outline.
    std::sort(footprint.begin(), footprint.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return footprint;
}

// An empty path or a single corner gives 0, since the loop starts at the second corner.
float PathLength(const NavPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// The closest the path comes to the rectangle, sampled every 5 cm along it.
float Clearance(const NavPath& path, const NavFootprint& box) {
    // Stays infinite for a path with fewer than two corners, which would pass a minimum-clearance
    // check, so callers check the path first.
    float nearest = INFINITY;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1];
        const glm::vec3 b = path.corners[i];
        // Truncation turns a 0.12 m piece into two steps of 6 cm. The lower limit of 1 gives
        // pieces under 5 cm one step, so both ends are still sampled and the division below never
        // meets zero.
        const int samples = std::max(1, static_cast<int>(glm::distance(a, b) / 0.05f));
        for (int s = 0; s <= samples; ++s)
            nearest =
                std::min(nearest, DistanceToRectangle(a + (b - a) * (static_cast<float>(s) / samples), box));
    }
    return nearest;
}

TEST(NavMeshBackend, WalksAroundWhatBlocksTheFloorAndKeepsItsRadiusFromIt) {
    const NavMeshSource source = WalledFloor();
    const auto backend = BuildOrFail(source);
    ASSERT_TRUE(backend);
    NavPath path;
    backend->ComputePath({-10, 0, -5}, {10, 0, -5}, path);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // A straight way has two corners, so a third proves that the path bends somewhere.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -10.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 10.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().z, -5.0f, 1e-3f);
    // Straight through the wall would be 20 m; round by the gap it is at least 2 x hypot(10, 11).
    EXPECT_GT(PathLength(path), 2.0f * std::hypot(10.0f, 11.0f) - 0.5f);
    // Voxels round the radius a little either way.
    EXPECT_GT(Clearance(path, source.blocked[0]), 0.5f - 0.2f);
    // Heights are compared exactly: corners must lie on the floor's own height, not on one rounded
    // to a voxel.
    for (const glm::vec3& corner : path.corners)
        EXPECT_EQ(corner.y, 0.0f);
}

// The two meshes are built separately from equal sources, and the corners are compared without
// tolerance, because the backend's contract asks for the same corners on every run. The third pair
// of ends crosses from right to left.
TEST(NavMeshBackend, TheSameSourceGivesTheSamePathsOnEveryBuild) {
    const auto first = BuildOrFail(WalledFloor());
    const auto second = BuildOrFail(WalledFloor());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->PolygonCount(), second->PolygonCount());
    const glm::vec3 ends[][2] = {
        {{-10, 0, -5}, {10, 0, -5}}, {{-18, 0, 9}, {18, 0, -9}}, {{5, 0, 5}, {-3, 0, -8}}};
    for (const auto& end : ends) {
        NavPath a;
        NavPath b;
        first->ComputePath(end[0], end[1], a);
        second->ComputePath(end[0], end[1], b);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.corners, b.corners);
    }
}

TEST(NavMeshBackend, AnUnreachableDestinationGivesAPartialPathToTheNearestReachablePoint) {
    NavMeshSource split = WalledFloor();
    split.blocked[0] = Box(-1, -10, 1, 10);  // the wall closes the gap: two halves
    const auto backend = BuildOrFail(split);
    ASSERT_TRUE(backend);
    struct Case {
        const char* what;
        glm::vec3 to;
    };
    // Each target is out of reach in its own way: on a separate piece of mesh, in a blocked area,
    // or 40 m beyond the floor's edge at x = -20.
    const Case cases[] = {
        {"on the other half", {10, 0, 0}},
        {"inside the wall", {0, 0, 0}},
        {"far off the floor", {-60, 0, 0}},
    };
    for (const Case& c : cases) {
        NavPath path;
        backend->ComputePath({-10, 0, 0}, c.to, path);
        EXPECT_EQ(path.status, NavPathStatus::Partial) << c.what;
        ASSERT_FALSE(path.corners.empty()) << c.what;
        const glm::vec3 end = path.corners.back();
        EXPECT_LT(end.x, -1.0f) << c.what << ": ends on the start's half";
        // 0.3 is the 0.5 m radius less the 0.2 m of voxel slack that the first test allows.
        EXPECT_GT(DistanceToRectangle(end, split.blocked[0]), 0.3f) << c.what;
    }
    // From off the mesh there is no path at all.
    NavPath fromOutside;
    // The two ends are treated differently: a destination off the mesh still gives a partial path,
    // while a start off the mesh gives none.
    backend->ComputePath({-60, 0, 0}, {-10, 0, 0}, fromOutside);
    EXPECT_EQ(fromOutside.status, NavPathStatus::Invalid);
    EXPECT_TRUE(fromOutside.corners.empty());
}

TEST(NavMeshBackend, ASourceWithNoWalkableAreaIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        NavMeshSource source;
        NavMeshSettings settings;
        const char* reason;
    };
    NavMeshSource flat;
    flat.floor = Box(0, 0, 10, 0);
    NavMeshSource covered;
    covered.floor = Box(0, 0, 10, 10);
    // Reaches 1 m past the floor on every side, so no strip along an edge stays walkable.
    covered.blocked.push_back(Box(-1, -1, 11, 11));
    NavMeshSource notFinite;
    notFinite.floor = Box(0, 0, NAN, 10);
    NavMeshSource huge;
    huge.floor = Box(0, 0, 5000, 5000);
    NavMeshSettings noRadius;
    noRadius.agentRadius = 0.0f;
    const Case cases[] = {
        {"no area", flat, {}, "no area"},
        {"all blocked", covered, {}, "no walkable area is left"},
        {"not finite", notFinite, {}, "finite"},
        {"too many cells", huge, {}, "too large"},
        {"no radius", WalledFloor(), noRadius, "above 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(NavMeshBackend::Build(c.source, c.settings, error)) << c.what;
        // Looks for a fragment of the message, so the rest of the wording can change without
        // breaking the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

struct SurfaceFixture : ::testing::Test {
    TestWorld test;

    // Runs before each test, so the types are registered before a test creates its first
    // component; registering the navigation types again does no harm.
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
    }
    World& GetWorld() { return test.GetWorld(); }

    // Setting the size after AddComponent works because creating the surface only requests a
    // build. The mesh is made at the first path query or move, from the size and the obstacles
    // present by then.
    NavMeshSurface* MakeFloor(glm::vec3 size) {
        GameObject* object = GetWorld().CreateObject("Ground");
        auto* surface = object->AddComponent<NavMeshSurface>();
        surface->size = size;
        return surface;
    }
    BoxCollider* MakeBox(const char* name, glm::vec3 center, glm::vec3 size) {
        GameObject* object = GetWorld().CreateObject(name);
        object->GetTransform().SetPosition(center);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // The speed is fixed at 5 m/s because the walking test works out its number of frames from it.
    NavMeshAgent* MakeAgent(glm::vec3 position) {
        GameObject* object = GetWorld().CreateObject("Worker");
        object->GetTransform().SetPosition(position);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->speed = 5.0f;
        return agent;
    }
};

TEST_F(SurfaceFixture, OnlyStaticSolidShapesStandingOnTheFloorBlockIt) {
    NavMeshSurface* surface = MakeFloor({40, 0, 20});
    // Spans y = 0 to 3, so it stands on the floor and rises through walking height. The slab below
    // ends level with the floor at y = 0, and the sign's underside is at 2.5, above the default
    // agent height of 2.
    MakeBox("Building", {0, 1.5f, 0}, {4, 3, 4});
    MakeBox("GroundSlab", {0, -0.5f, 0}, {40, 1, 20});  // under the floor
    MakeBox("Kerb", {5, 0.1f, 5}, {2, 0.2f, 2});        // low enough to step over
    MakeBox("Sign", {-5, 3.0f, 5}, {2, 1, 2});          // above everyone's head
    MakeBox("Pad", {8, 0.5f, 0}, {3, 1, 3})->isTrigger = true;
    BoxCollider* crate = MakeBox("Crate", {-8, 0.5f, 0}, {1, 1, 1});
    crate->GetGameObject().AddComponent<Rigidbody>();
    GameObject* lake = GetWorld().CreateObject("Lake");
    lake->GetTransform().SetPosition({10, 0, -6});
    lake->AddComponent<NavMeshHole>()->size = {6, 0, 4};

    const NavMeshSource source = surface->CollectSource();
    // Just the building and the lake remain. The checks by index rely on the world's order, in
    // which the building was created first. The lake, centred on (10, -6) and 6 by 4 in size,
    // covers x from 7 to 13 and z from -8 to -4.
    ASSERT_EQ(source.blocked.size(), 2u);
    EXPECT_EQ(Sorted(source.blocked[0]), Sorted(Box(-2, -2, 2, 2)));
    EXPECT_EQ(Sorted(source.blocked[1]), Sorted(Box(7, -8, 13, -4)));
    EXPECT_EQ(Sorted(source.floor), Sorted(Box(-20, -10, 20, 10)));
}

TEST_F(SurfaceFixture, TheWorldBuildsTheMeshBeforeItsFirstWalkAndAgentsGoAroundBuildings) {
    MakeFloor({40, 0, 20});
    MakeBox("Warehouse", {0, 2, -2}, {2, 4, 16});  // from z = -10 to z = 6
    NavMeshAgent* agent = MakeAgent({-10, 0, -5});
    // This query triggers the requested build, so the warehouse created after the floor is already
    // part of the mesh.
    ASSERT_TRUE(agent->SetDestination({10, 0, -5}));
    EXPECT_NE(dynamic_cast<const NavMeshBackend*>(&GetWorld().GetModule<Navigation>().Backend()), nullptr);
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    const float planned = agent->RemainingDistance();
    EXPECT_GT(planned, 2.0f * std::hypot(10.0f, 11.0f) - 0.5f);

    // 5 m/s: the frame the length implies, give or take one for float noise.
    const int frames = static_cast<int>(std::ceil(planned / 5.0f * 60.0f));
    test.RunFrames(frames - 1);
    EXPECT_TRUE(agent->HasPath());
    test.RunFrames(2);
    EXPECT_FALSE(agent->HasPath());
    const glm::vec3 end = agent->GetTransform().Position();
    EXPECT_NEAR(end.x, 10.0f, 1e-3f);
    EXPECT_NEAR(end.z, -5.0f, 1e-3f);
}

TEST_F(SurfaceFixture, VehiclesWaysKeepTheirRadiusAndWalkersSqueezeThroughAGapVehiclesGoAround) {
    NavMeshSurface* surface = MakeFloor({40, 0, 20});
    // A wall across x = 0 with a 2 m gap at z = 0, and the 4 m way round its top end at z = 6..10.
    MakeBox("WallSouth", {0, 1, -5.5f}, {2, 2, 9});
    MakeBox("WallNorth", {0, 1, 3.5f}, {2, 2, 5});
    Navigation& navigation = GetWorld().GetModule<Navigation>();
    // The greatest z among the corners tells the two routes apart: through the gap it stays below
    // 1, round the wall's end it passes 6. Corners are enough, since a straight piece is never
    // higher than its ends.
    const auto topmost = [](const NavPath& path) {
        float most = -100.0f;
        for (const glm::vec3& corner : path.corners)
            most = std::max(most, corner.z);
        return most;
    };
    NavPath walk;
    navigation.Backend().ComputePath({-10, 0, 0}, {10, 0, 0}, walk);
    ASSERT_EQ(walk.status, NavPathStatus::Complete);
    EXPECT_LT(topmost(walk), 1.0f) << "walkers take the gap";
    // Without a vehicle radius vehicles have the walkers' ways.
    EXPECT_EQ(&navigation.VehicleBackend(), &navigation.Backend());

    // A vehicle needs 2 x 1.2 = 2.4 m, too much for the 2 m gap but less than the 4 m way round
    // the end. Walkers need 2 x 0.5 = 1 m and fit through both.
    surface->vehicleRadius = 1.2f;
    // Called directly because the first Backend call already used up the surface's request;
    // changing the field alone rebuilds nothing.
    ASSERT_TRUE(surface->Build());
    NavPath drive;
    navigation.VehicleBackend().ComputePath({-10, 0, 0}, {10, 0, 0}, drive);
    ASSERT_EQ(drive.status, NavPathStatus::Complete);
    EXPECT_GT(topmost(drive), 6.0f) << "a vehicle goes round the wall's end";
    navigation.Backend().ComputePath({-10, 0, 0}, {10, 0, 0}, walk);
    EXPECT_LT(topmost(walk), 1.0f) << "walkers keep their ways";
    // A new surface's walkers' backend drops the vehicles' of the old one.
    navigation.SetBackend(nullptr);
    EXPECT_EQ(&navigation.VehicleBackend(), &navigation.Backend());
}

TEST_F(SurfaceFixture, AnUnreachableTargetIsReportedAndTheWalkEnds) {
    MakeFloor({40, 0, 20});
    // Covers z from -10 to 10, the floor's whole depth, so no way round is left.
    MakeBox("Fence", {0, 1, 0}, {2, 2, 20});
    NavMeshAgent* agent = MakeAgent({-10, 0, 0});
    // A partial path still counts as accepted: the agent sets off for the nearest reachable point,
    // and the walk ends there, short of the fence's face at x = -1.
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(test.LogContains("[NAV] agent 'Worker' cannot reach (10, 0, 0)"));
    EXPECT_TRUE(test.RunUntil([&] { return !agent->HasPath(); }, 10.0));
    EXPECT_LT(agent->GetTransform().Position().x, -1.0f);
}

TEST_F(SurfaceFixture, AFloorThatCannotBeBuiltIsNamedAndTheOpenFloorStays) {
    MakeFloor({0, 0, 0});
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    // The failed build happens inside this call. The straight-line backend the module started with
    // stays in place and answers the query, so the destination is accepted.
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(test.LogContains("[NAV] navigation surface 'Ground' cannot be built: the floor has no area"));
    EXPECT_NE(dynamic_cast<const StraightLineBackend*>(&GetWorld().GetModule<Navigation>().Backend()),
              nullptr);
}

TEST_F(SurfaceFixture, AnAgentOffTheMeshIsNamedAndCanOnlyBePlacedBackOnIt) {
    MakeFloor({10, 0, 10});
    NavMeshAgent* stray = MakeAgent({30, 0, 0});
    // One frame is enough to report the stray, as Navigate builds the waiting surface before it
    // moves anyone. The floor reaches only from -5 to 5, which leaves x = 30 outside.
    test.RunFrames(1);
    EXPECT_TRUE(
        test.LogContains("[NAV] agent 'Worker' at (30, 0, 0) is off the navigation mesh of 'Ground'"));
    // Refused because of where the agent stands, although the target is on the mesh. After the
    // warp to (1, 0, 1) a destination is accepted again.
    EXPECT_FALSE(stray->SetDestination({0, 0, 0}));
    EXPECT_FALSE(stray->Warp({40, 0, 0}));
    EXPECT_TRUE(stray->Warp({1, 0, 1}));
    EXPECT_TRUE(stray->SetDestination({-2, 0, 2}));
}

}  // namespace
}  // namespace platform
