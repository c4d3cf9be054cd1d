/*
 * Runs a small fuel station world frame by frame and checks how the pump manager sends queued
 * workers to cars. Each test builds a PumpJobs fixture, puts something at a pump or in the line,
 * and advances the game with RunUntil until a Job, a gun flag or a log text shows the expected
 * turn. The checks then compare three places that must agree: the worker's Job, the manager's
 * jobsPool and the queue's actors.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actor.h"
#include "actors/actor_queue.h"
#include "employees/employees_types.h"
#include "employees/pumper_employee.h"
#include "employees/pumper_manager.h"
#include "fuel/tests/fuel_test_support.h"
#include "platform/animation/animation_types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_types.h"

namespace {

using platform::GameObject;
using platform::Ref;

// A car placed here is served by the fixture's own pump, fuel.pump; the second position only
// matters to a test that also adds a pump there.
constexpr glm::vec3 kAtPump{20.0f, 0.0f, 10.0f};
constexpr glm::vec3 kAtSecondPump{30.0f, 0.0f, 10.0f};

/// The fuel test station with a pump manager on the station's object, its queue at (10, 0, 0), fuel in
/// stock and `workers` pump workers hired into the queue.
struct PumpJobs {
    // Must stay declared before `fuel`, whose initializer uses game.world: members are initialized
    // in declaration order.
    fuel_test::Game game;
    fuel_test::Station fuel{game.world};
    PumperManager* manager = nullptr;
    ActorQueue* queue = nullptr;
    std::vector<PumperEmployee*> workers;

    explicit PumpJobs(int workerCount) {
        platform::RegisterPhysicsTypes();
        platform::RegisterNavigationTypes();
        platform::RegisterAnimationTypes();
        RegisterEmployeesTypes();
        fuel.station->SetOilAmount(500.0f);
        GameObject& stationObject = fuel.station->GetGameObject();
        GameObject* line = game.world.CreateObject("Queue", &stationObject);
        line->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        queue = line->AddComponent<ActorQueue>();
        queue->capacity = -1;
        queue->arangeOffset = {-1.0f, 0.0f, 0.0f};
        // The station object is switched off while the manager is added, so actorQueue is already
        // set when the manager becomes active.
        stationObject.SetActive(false);
        manager = stationObject.AddComponent<PumperManager>();
        manager->actorQueue = queue;
        stationObject.SetActive(true);
        for (int i = 0; i < workerCount; ++i)
            workers.push_back(Hire("Employee_" + std::to_string(i + 1)));
    }

    // Builds a worker directly, without a hire zone. The body is a child of the queue's object and
    // starts at the queue's position, and its Hand is set before queue->Add puts the worker in
    // line.
    PumperEmployee* Hire(const std::string& name) {
        GameObject* body = game.world.CreateObject(name, &queue->GetGameObject());
        body->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        body->AddComponent<platform::NavMeshAgent>()->speed = 3.5f;
        body->AddComponent<platform::Animator>();
        auto* worker = body->AddComponent<PumperEmployee>();
        worker->Hand = &body->CreateChild("Hand")->GetTransform();
        queue->Add(worker);
        return worker;
    }

    // Compares by identity, so it finds this exact worker at any place in the line.
    bool InLine(const ActorBase* worker) const {
        for (const Ref<ActorBase>& queued : queue->actors) {
            if (queued.Get() == worker)
                return true;
        }
        return false;
    }
};

TEST(PumpJobs, TheHeadWorkerPicksTheGunPlugsItIntoTheCarAndRejoinsTheQueue) {
    PumpJobs jobs(1);
    PumperEmployee* worker = jobs.workers[0];
    fuel_test::AddCar(jobs.game.world, kAtPump);
    ASSERT_TRUE(jobs.game.test.RunUntil([&] { return static_cast<bool>(worker->Job); }, 3.0));
    EXPECT_EQ(worker->Job.Get(), jobs.fuel.pump);
    EXPECT_FALSE(jobs.InLine(worker));
    ASSERT_EQ(jobs.manager->jobsPool.size(), 1u);

    ASSERT_TRUE(jobs.game.test.RunUntil([&] { return jobs.fuel.pump->IsPumpGunPlugged; }, 15.0));
    // The wait above ends as soon as the gun is plugged; dropping the Job, emptying the pool and
    // rejoining the line get two more frames.
    jobs.game.test.RunFrames(2);
    EXPECT_FALSE(worker->Job);
    EXPECT_TRUE(jobs.manager->jobsPool.empty());
    EXPECT_TRUE(jobs.InLine(worker));
}

TEST(PumpJobs, WithTwoPumpsAndOneWorkerTheSecondWaitsUntilTheWorkerHasSettledInTheQueue) {
    PumpJobs jobs(1);
    PumperEmployee* worker = jobs.workers[0];
    jobs.fuel.AddPump(jobs.game.world, "Pump2", kAtSecondPump);
    fuel_test::AddCar(jobs.game.world, kAtPump);
    fuel_test::AddCar(jobs.game.world, kAtSecondPump);
    ASSERT_TRUE(jobs.game.test.RunUntil([&] { return static_cast<bool>(worker->Job); }, 3.0));
    // Kept as a copy because worker->Job changes later. The test does not assume which of the two
    // pumps comes first.
    const Ref<Pump> first = worker->Job;
    ASSERT_EQ(jobs.fuel.station->allPumps.size(), 2u);

    // Every frame until the worker serves the other pump: never dispatched before it is back and settled.
    bool settledBack = false;
    ASSERT_TRUE(jobs.game.test.RunUntil(
        [&] {
            // Tested before settledBack is updated, so the frame that hands out the second job
            // cannot count as settled. The flag latches: one earlier frame without a Job in which
            // the queue allows a pull is enough.
            if (worker->Job && worker->Job != first)
                return true;
            settledBack = settledBack || (!worker->Job && jobs.queue->CanPull(false));
            return false;
        },
        30.0));
    EXPECT_TRUE(settledBack);
    EXPECT_TRUE(first->IsPumpGunPlugged);
    // One entry and not two: the first pump has left the pool by the time the second is being
    // served.
    EXPECT_EQ(jobs.manager->jobsPool.size(), 1u);
}

TEST(PumpJobs, AGunThatCannotBePickedReleasesThePumpAtOnceAndItIsServedAgainLater) {
    PumpJobs jobs(1);
    PumperEmployee* worker = jobs.workers[0];
    CustomerCar* car = fuel_test::AddCar(jobs.game.world, kAtPump);
    ASSERT_TRUE(jobs.game.test.RunUntil([&] { return static_cast<bool>(worker->Job); }, 3.0));
    // The car is gone before the worker reaches the gun.
    jobs.game.world.Destroy(&car->GetGameObject());
    // No frames run between this wait and the checks below, so the pool, the gun and the line must
    // be right in the same frame that clears the Job.
    ASSERT_TRUE(jobs.game.test.RunUntil([&] { return !worker->Job; }, 15.0));
    EXPECT_TRUE(jobs.manager->jobsPool.empty());
    EXPECT_TRUE(jobs.fuel.pump->IsPumpGunFree);
    EXPECT_TRUE(jobs.InLine(worker));

    fuel_test::AddCar(jobs.game.world, kAtPump);
    ASSERT_TRUE(jobs.game.test.RunUntil([&] { return jobs.fuel.pump->IsPumpGunPlugged; }, 30.0));
}

TEST(PumpJobs, AHeadThatIsNoPumpWorkerGoesBackToTheLine) {
    // No workers are hired, so the plain Actor added below is the head of the line when the car
    // arrives.
    PumpJobs jobs(0);
    GameObject* body = jobs.game.world.CreateObject("Stranger", &jobs.queue->GetGameObject());
    body->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    body->AddComponent<platform::NavMeshAgent>()->speed = 3.5f;
    auto* stranger = body->AddComponent<Actor>();
    jobs.queue->Add(stranger);
    fuel_test::AddCar(jobs.game.world, kAtPump);
    ASSERT_TRUE(
        jobs.game.test.RunUntil([&] { return jobs.game.test.LogContains("is no pump worker"); }, 3.0));
    EXPECT_TRUE(jobs.InLine(stranger));
    EXPECT_TRUE(jobs.manager->jobsPool.empty());
}

}  // namespace
