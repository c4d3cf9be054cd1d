/*
 * Drives NavMeshAgent through whole frames of a TestWorld and checks where it stands, which path
 * it reports and what it logs. At 60 frames a second, a walk of d metres at s metres a second
 * should end on frame 60 * d / s, rounded up; several tests stop one frame before that and then
 * step once more, which pins the exact frame. Arrivals on a corner are compared exactly, while
 * distances covered in mid-walk get a tolerance. A small backend with a wall, defined near the
 * end, supplies the paths with more than two corners.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_types.h"
#include "platform/navigation/straight_line_backend.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// The test framework builds a new fixture for each test, so a changed time scale or backend does
// not reach the next one. SetUp therefore repeats the type registration, which allows repeated
// calls.
struct AgentFixture : ::testing::Test {
    TestWorld test;

    void SetUp() override { RegisterNavigationTypes(); }

    World& GetWorld() { return test.GetWorld(); }
    // Places the object before adding the agent, so the agent is created where its walk begins.
    NavMeshAgent* MakeAgent(glm::vec3 position, float speed, const char* name = "Customer") {
        GameObject* object = GetWorld().CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->speed = speed;
        return agent;
    }
    static glm::vec3 PositionOf(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
};

TEST(NavMeshAgent, ArrivesExactlyOnTheFrameItsSpeedImplies) {
    RegisterNavigationTypes();
    // Here arrivalFrame is 60 * (distance - stoppingDistance) / speed, rounded up, and end is
    // where the agent should stand, which differs from destination when it stops short or the
    // destination lies above the floor.
    struct Case {
        glm::vec3 start;
        glm::vec3 destination;
        float speed;
        float stoppingDistance;
        int arrivalFrame;  // at 60 frames a second
        glm::vec3 end;
    };
    // The fourth row covers about 8.84 m at 4.2 m/s, or 126.3 frames, so it arrives on frame 127.
    // The last row walks 10 - 2 = 8 m at 5 m/s, which is 96 frames.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 5.0f, 0.0f, 120, {10, 0, 0}},
        {{0, 0, 0}, {3, 0, 4}, 3.5f, 0.0f, 86, {3, 0, 4}},  // 85.7 frames' worth
        {{1, 0, 1}, {1, 0, -2}, 3.0f, 0.0f, 60, {1, 0, -2}},
        {{-2, 0, 5}, {4.2f, 0, -1.3f}, 4.2f, 0.0f, 127, {4.2f, 0, -1.3f}},
        {{0, 0, 0}, {6, 2, 0}, 6.0f, 0.0f, 60, {6, 0, 0}},  // destinations are dropped onto the floor
        {{0, 0, 0}, {10, 0, 0}, 5.0f, 2.0f, 96, {8, 0, 0}},
    };
    for (const Case& c : cases) {
        // A world per row keeps earlier walkers out of the frame count.
        TestWorld fresh;
        GameObject* object = fresh.GetWorld().CreateObject("Walker");
        object->GetTransform().SetPosition(c.start);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->speed = c.speed;
        agent->stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(agent->SetDestination(c.destination));
        fresh.RunFrames(c.arrivalFrame - 1);
        EXPECT_TRUE(agent->HasPath()) << c.arrivalFrame;
        // The margin must stay below the shortest final step in the table: the fourth row has
        // about 0.019 m left one frame early, so 0.01 still tells the frames apart.
        EXPECT_GT(glm::distance(agent->GetTransform().Position(), c.end), 0.01f)
            << "one frame early " << c.arrivalFrame;
        fresh.RunFrames(1);
        EXPECT_FALSE(agent->HasPath()) << c.arrivalFrame;
        const glm::vec3 end = agent->GetTransform().Position();
        // With a stopping distance the end lies inside a segment and has to be computed, so it is
        // compared with a tolerance; without one it is the corner itself.
        if (c.stoppingDistance == 0.0f) {
            EXPECT_EQ(end, c.end) << "exactly, frame " << c.arrivalFrame;
        } else {
            EXPECT_NEAR(glm::distance(end, c.end), 0.0f, 1e-4f);
        }
        EXPECT_EQ(agent->RemainingDistance(), 0.0f);
        ASSERT_EQ(agent->PathCorners().size(), 1u) << "a finished walk keeps the position as its one corner";
        EXPECT_EQ(agent->PathCorners()[0], end);
        fresh.RunFrames(30);
        EXPECT_EQ(agent->GetTransform().Position(), end) << "and stays";
    }
}

// A and B need 3 / 4 = 0.75 s and C needs 3 / 2 = 1.5 s, so 2 s covers all three. The exact
// comparison would catch even a slight separation between agents on the same spot.
TEST_F(AgentFixture, AgentsSharingATargetAllEndOnItNobodyIsPushedAway) {
    NavMeshAgent* a = MakeAgent({-3, 0, 0}, 4.0f, "A");
    NavMeshAgent* b = MakeAgent({3, 0, 0}, 4.0f, "B");
    NavMeshAgent* c = MakeAgent({0, 0, 3}, 2.0f, "C");
    for (NavMeshAgent* agent : {a, b, c})
        ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    test.RunFor(2.0);
    for (NavMeshAgent* agent : {a, b, c})
        EXPECT_EQ(PositionOf(*agent), glm::vec3(0.0f));
}

// The first block reads the path before any frame has run, so it checks that SetDestination has
// the path ready when it returns.
TEST_F(AgentFixture, CornersStartAtTheAgentAndRemainingDistanceIsTheirSum) {
    NavMeshAgent* agent = MakeAgent({2, 0, 0}, 6.0f);
    ASSERT_TRUE(agent->SetDestination({2, 0, 6}));
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent->PathCorners(), (std::vector<glm::vec3>{{2, 0, 0}, {2, 0, 6}}));
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 6.0f);
    EXPECT_EQ(agent->Destination(), glm::vec3(2, 0, 6));

    test.RunFrames(30);  // half a second at 6 m/s
    // The walked part is cut off the front: the first corner moves with the agent, the count stays
    // at two and the remaining distance falls from 6 to 3.
    const std::vector<glm::vec3> corners = agent->PathCorners();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0], PositionOf(*agent));
    EXPECT_NEAR(agent->RemainingDistance(), 3.0f, 1e-4f);
    EXPECT_NEAR(agent->Velocity().z, 6.0f, 1e-3f);
}

// Without a walk the destination reads as the agent's own position. The yaw of 200 degrees must
// survive ten frames, since an idle agent may not turn its object.
TEST_F(AgentFixture, AFreshAgentHasNoCornersAndStandsStill) {
    NavMeshAgent* agent = MakeAgent({1, 0, 1}, 3.0f);
    agent->GetTransform().SetEulerAngles({0, 200, 0});
    test.RunFrames(10);
    EXPECT_TRUE(agent->PathCorners().empty());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
    EXPECT_EQ(agent->Destination(), glm::vec3(1, 0, 1));
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 200.0f, 1e-3f);
}

// Twelve frames at 5 m/s cover 1 m and leave 9 m, which is 108 frames. The 30 held frames must not
// count, so the agent is still short after 107 more and arrives on the next.
TEST_F(AgentFixture, AStoppedAgentKeepsItsWalkAndGoesOnWhenReleased) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 5.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.RunFrames(12);  // 1 m
    agent->isStopped = true;
    const glm::vec3 held = PositionOf(*agent);
    test.RunFrames(30);
    EXPECT_EQ(PositionOf(*agent), held);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), 9.0f, 1e-4f);

    agent->isStopped = false;
    test.RunFrames(107);
    EXPECT_NE(PositionOf(*agent), glm::vec3(10, 0, 0));
    test.RunFrames(1);  // 12 + 108 moving frames = 2 s
    EXPECT_EQ(PositionOf(*agent), glm::vec3(10, 0, 0));
}

// The agent is 2.5 m along the x axis when it is placed at (10, 0, -4). Its walk must continue as
// a straight line from there, so x stays exactly 10 while z runs from -4 to 0.
TEST_F(AgentFixture, PlacingTheObjectTeleportsTheAgentItWalksOnFromThere) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 5.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.RunFrames(30);
    agent->GetTransform().SetPosition({10, 0, -4});
    EXPECT_EQ(agent->PathCorners(), (std::vector<glm::vec3>{{10, 0, -4}, {10, 0, 0}}))
        << "the corners follow the placement before the next move";
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 4.0f);
    test.RunFrames(47);
    EXPECT_EQ(PositionOf(*agent).x, 10.0f) << "straight from the new place, not back to the old line";
    EXPECT_LT(PositionOf(*agent).z, 0.0f);
    test.RunFrames(1);  // 4 m at 5 m/s = 48 frames
    EXPECT_EQ(PositionOf(*agent), glm::vec3(10, 0, 0));

    // Placed after the walk finished (as a spawner lines workers up): it stays where it was put.
    agent->GetTransform().SetPosition({-1, 0, 7});
    // With the walk over there is nothing to resume, so a second of frames must not pull the
    // object back to the old destination. The next walk then has to start from the new place.
    test.RunFrames(60);
    EXPECT_EQ(PositionOf(*agent), glm::vec3(-1, 0, 7));
    ASSERT_TRUE(agent->SetDestination({-1, 0, 9}));
    EXPECT_EQ(agent->PathCorners().front(), glm::vec3(-1, 0, 7));
}

// While disabled the agent keeps its destination but must not write position or rotation, which
// the loop checks after every frame. The object ends at (1, 0.5, 3), and the resumed walk starts
// from the floor point below it.
TEST_F(AgentFixture, ADisabledAgentLeavesTheTransformAloneAndGoesOnFromWhereItIs) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 5.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.RunFrames(12);
    agent->SetEnabled(false);
    // Game code moves and turns the object meanwhile, as a tween onto a chair does.
    for (int i = 1; i <= 30; ++i) {
        agent->GetTransform().SetPosition({1, 0.5f, 0.1f * static_cast<float>(i)});
        agent->GetTransform().SetEulerAngles({0, 180, 0});
        test.RunFrames(1);
        ASSERT_EQ(PositionOf(*agent), glm::vec3(1, 0.5f, 0.1f * static_cast<float>(i)));
        ASSERT_NEAR(agent->GetTransform().EulerAngles().y, 180.0f, 1e-3f);
    }
    agent->SetEnabled(true);
    test.RunFrames(1);
    const glm::vec3 after = PositionOf(*agent);
    EXPECT_NEAR(glm::distance(after, glm::vec3(1, 0, 3)), 5.0f / 60.0f, 1e-4f) << "on from the chair";
    const float remaining = glm::distance(glm::vec3(1, 0, 3), glm::vec3(10, 0, 0));
    // About 9.49 m remain at 5 / 60 m per frame, so 114 frames. One has already run above, which
    // is why one fewer is run below.
    const int frames = static_cast<int>(std::ceil(remaining / (5.0f / 60.0f)));
    test.RunFrames(frames - 1);
    EXPECT_EQ(PositionOf(*agent), glm::vec3(10, 0, 0));
}

// A zero scale must also bring the reported velocity to zero, not leave the last walking value. At
// scale 2 one frame covers 2 * 5 / 60, about 0.167 m, with the same destination still in force.
TEST_F(AgentFixture, TimeScaleZeroFreezesAgents) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 5.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.RunFrames(6);
    GetWorld().GetClock().SetTimeScale(0.0f);
    const glm::vec3 frozen = PositionOf(*agent);
    test.RunFrames(120);
    EXPECT_EQ(PositionOf(*agent), frozen);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    GetWorld().GetClock().SetTimeScale(2.0f);
    test.RunFrames(1);
    EXPECT_NEAR(PositionOf(*agent).x - frozen.x, 2.0f * 5.0f / 60.0f, 1e-4f) << "scaled time";
}

// The new speed counts from the very next frame: 1 m plus 6 / 60 gives 1.1 m. The 9 m left at the
// change take 90 frames, run here as 1 + 88 + 1.
TEST_F(AgentFixture, ASpeedChangeAppliesToAWalkAtOnce) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 2.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.RunFrames(30);  // 1 m
    agent->speed = 6.0f;
    test.RunFrames(1);
    EXPECT_NEAR(PositionOf(*agent).x, 1.1f, 1e-4f);
    test.RunFrames(88);
    EXPECT_NE(PositionOf(*agent), glm::vec3(10, 0, 0));
    test.RunFrames(1);  // 9 m at 6 m/s = 90 frames
    EXPECT_EQ(PositionOf(*agent), glm::vec3(10, 0, 0));
}

// Yaw 270 faces along negative x, the direction of this walk. The 4 m take 48 frames, so the walk
// is over well within the following second, and from then on the yaw belongs to game code.
TEST_F(AgentFixture, OnlyAWalkingAgentTurnsItsObject) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 5.0f);
    ASSERT_TRUE(agent->SetDestination({-4, 0, 0}));
    test.RunFrames(2);
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 270.0f, 1e-3f) << "faces its motion";
    test.RunFor(1.0);
    ASSERT_FALSE(agent->HasPath());
    agent->GetTransform().SetEulerAngles({0, 33, 0});  // a turn tween after arrival
    test.RunFrames(20);
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 33.0f, 1e-3f);

    ASSERT_TRUE(agent->SetDestination({-4, 0, 5}));
    // Set before the first frame of the new walk, so the agent has a path but has not yet turned
    // towards it.
    agent->isStopped = true;
    test.RunFrames(5);
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 33.0f, 1e-3f) << "stopped agents stand";
}

// The height of 4 is replaced by the floor's 0. A warp leaves no corners at all, unlike an
// arrival, which keeps the end position as one corner.
TEST_F(AgentFixture, WarpPlacesOnTheFloorAndEndsTheWalk) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0}, 5.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    test.RunFrames(10);
    ASSERT_TRUE(agent->Warp({3, 4, 3}));
    EXPECT_EQ(PositionOf(*agent), glm::vec3(3, 0, 3));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(agent->PathCorners().empty());
    test.RunFrames(10);
    EXPECT_EQ(PositionOf(*agent), glm::vec3(3, 0, 3));
}

// The default backend cannot project a point that is not finite, so both calls return false and
// the agent keeps its place.
TEST_F(AgentFixture, BadInputIsRefusedWithAClearErrorAndNeverMovesTheAgent) {
    NavMeshAgent* agent = MakeAgent({1, 0, 1}, 5.0f, "Worker");
    const float nan = std::nanf("");
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
    EXPECT_TRUE(agent->PathCorners().empty());
    EXPECT_TRUE(test.LogContains("[NAV] agent 'Worker' cannot walk"));
    EXPECT_FALSE(agent->Warp({0, 0, INFINITY}));
    EXPECT_TRUE(test.LogContains("[NAV] agent 'Worker' cannot be placed"));

    // A bad speed does not stop the destination from being accepted; it shows up only when the
    // agent should move. The agent then stands still for 30 frames and the log gets a single
    // entry.
    agent->speed = nan;
    ASSERT_TRUE(agent->SetDestination({5, 0, 1}));
    test.RunFrames(30);
    EXPECT_EQ(PositionOf(*agent), glm::vec3(1, 0, 1));
    EXPECT_EQ(test.LogCount("[NAV] agent 'Worker' has speed nan"), 1u) << "said once, not every frame";
}

// AgentCount covers agents whatever their state, so the hidden one is missing at first because it
// has not been created yet, not because it is inactive.
TEST_F(AgentFixture, AgentsJoinWhenCreatedAndLeaveWhenDestroyed) {
    GameObject* hidden = GetWorld().CreateObject("Hidden");
    hidden->SetActive(false);
    auto* dormant = hidden->AddComponent<NavMeshAgent>();
    NavMeshAgent* walker = MakeAgent({0, 0, 0}, 1.0f);
    Navigation& navigation = GetWorld().GetModule<Navigation>();
    EXPECT_EQ(navigation.AgentCount(), 1u) << "an agent is created with its object's first activation";
    hidden->SetActive(true);
    EXPECT_EQ(navigation.AgentCount(), 2u);

    ASSERT_TRUE(dormant->SetDestination({0, 0, 1}));
    // Destroy only marks the object; the agent leaves the list when the next frame flushes. The
    // dormant agent has a walk in progress here, so removal is tested in mid-walk too.
    GetWorld().Destroy(hidden);
    EXPECT_EQ(navigation.AgentCount(), 2u) << "until the flush";
    test.RunFrames(1);
    EXPECT_EQ(navigation.AgentCount(), 1u);
    GetWorld().Destroy(walker);
    test.RunFrames(1);
    EXPECT_EQ(navigation.AgentCount(), 0u);
}

// Instantiate is given the component and returns the matching component on the copied object. The
// walk checks that the copied values are in use: 7.75 - 0.25 = 7.5 m at 7.5 m/s takes exactly the
// one second that is run.
TEST_F(AgentFixture, TheTemplatesSettingsReachItsCopies) {
    std::unique_ptr<GameObject> actor = GameObject::CreateTemplate("Actor");
    auto* settings = actor->AddComponent<NavMeshAgent>();
    settings->speed = 7.5f;
    settings->stoppingDistance = 0.25f;
    settings->updateRotation = false;
    auto* copy = GetWorld().Instantiate(*settings, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->speed, 7.5f);
    EXPECT_EQ(copy->stoppingDistance, 0.25f);
    EXPECT_FALSE(copy->updateRotation);
    EXPECT_FALSE(settings->SetDestination({1, 0, 0})) << "a template has no floor to walk on";
    ASSERT_TRUE(copy->SetDestination({0, 0, 7.75f}));
    test.RunFor(1.0);
    EXPECT_NEAR(glm::distance(PositionOf(*copy), glm::vec3(0, 0, 7.5f)), 0.0f, 1e-4f)
        << "7.5 m/s, 0.25 short";
    EXPECT_FALSE(copy->HasPath());
}

// A floor with one wall: paths round it through a fixed corner, and anything past x = 20 is unreachable.
class WalledFloor final : public NavigationBackend {
public:
    // The wall runs along z = 0 and is crossed when exactly one end has a negative z. A z of 0
    // counts as the positive side, so a path planned from the corner itself towards positive z
    // gets no second detour.
    void ComputePath(glm::vec3 from, glm::vec3 to, NavPath& path) const override {
        path.corners.clear();
        from.y = 0.0f;
        to.y = 0.0f;
        path.status = NavPathStatus::Complete;
        // Pulling x back to 20 makes the last corner the nearest reachable point, as a Partial
        // path requires.
        if (to.x > 20.0f) {
            to.x = 20.0f;
            path.status = NavPathStatus::Partial;
        }
        path.corners.push_back(from);
        if ((from.z < 0.0f) != (to.z < 0.0f))
            path.corners.push_back({5, 0, 0});
        path.corners.push_back(to);
    }
    bool Project(glm::vec3 point, glm::vec3& onSurface) const override {
        onSurface = {point.x, 0.0f, point.z};
        return true;
    }
};

// The first path is 3 m to the wall's corner and 5 m on to (9, 0, 3), 8 m in all. At 6 m/s that is
// 30 and then 50 frames, so the agent stands exactly on each corner when it is checked.
TEST_F(AgentFixture, ABackendsCornersAreWalkedInOrderAndAPartialPathEndsAtItsLastCorner) {
    GetWorld().GetModule<Navigation>().SetBackend(std::make_unique<WalledFloor>());
    NavMeshAgent* agent = MakeAgent({5, 0, -3}, 6.0f);
    ASSERT_TRUE(agent->SetDestination({9, 0, 3}));
    EXPECT_EQ(agent->PathCorners(), (std::vector<glm::vec3>{{5, 0, -3}, {5, 0, 0}, {9, 0, 3}}));
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 8.0f);
    test.RunFrames(30);  // 3 m: on the corner
    EXPECT_EQ(PositionOf(*agent), glm::vec3(5, 0, 0));
    EXPECT_EQ(agent->PathCorners().size(), 2u) << "corners behind the agent are gone";
    test.RunFrames(50);  // 5 m more
    EXPECT_EQ(PositionOf(*agent), glm::vec3(9, 0, 3));

    // The reported destination is the reachable end, not the requested point. The 11 m from x = 9
    // to x = 20 take about 1.83 s, within the 3 s run.
    ASSERT_TRUE(agent->SetDestination({30, 0, 3}));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    EXPECT_EQ(agent->Destination(), glm::vec3(20, 0, 3));
    test.RunFor(3.0);
    EXPECT_EQ(PositionOf(*agent), glm::vec3(20, 0, 3));

    // A teleport across the wall plans again with the backend.
    ASSERT_TRUE(agent->SetDestination({0, 0, 3}));
    // The path from (20, 0, 3) did not cross the wall, but the one from (5, 0, -6) does, so a
    // third corner proves that the backend was asked again. The new way is 6 + 5.83 = 11.83 m,
    // just under the 12.1 m that one frame and two seconds allow.
    agent->GetTransform().SetPosition({5, 0, -6});
    test.RunFrames(1);
    EXPECT_EQ(agent->PathCorners().size(), 3u);
    test.RunFor(2.0);
    EXPECT_EQ(PositionOf(*agent), glm::vec3(0, 0, 3));

    GetWorld().GetModule<Navigation>().SetBackend(nullptr);
    // The cast gives null for any other backend type, so a result that is not null shows that the
    // open floor is back.
    EXPECT_NE(dynamic_cast<const StraightLineBackend*>(&GetWorld().GetModule<Navigation>().Backend()),
              nullptr);
}

}  // namespace
}  // namespace platform
