/*
 * Checks how a manager's job pools are kept: Remove drops a demand job by the object that carries
 * it, and a supply job counts as held by its presence in the pool. The tests fill the pools
 * directly.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_manager_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/products_types.h"
#include "products_test_support.h"

namespace {

using platform::GameObject;

struct ActorManagerTest : ::testing::Test {
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();

    void SetUp() override { RegisterProductsTypes(); }
};

TEST_F(ActorManagerTest, RemoveTakesOnlyTheRequestersOwnDemandJobOutOfThePool) {
    auto* manager = world.CreateObject("Manager")->AddComponent<ActorManagerBase>();
    GameObject* shelf = world.CreateObject("Shelf");
    auto* shelfJob = shelf->AddComponent<products_test::TestDemandJob>();
    GameObject* counter = world.CreateObject("Counter");
    auto* counterJob = counter->AddComponent<products_test::TestDemandJob>();
    // A job on a child is not the requester's own.
    GameObject* bare = world.CreateObject("Bare");
    bare->CreateChild("Inner")->AddComponent<products_test::TestDemandJob>();
    manager->demandJobsPool = {shelfJob, counterJob};

    // Neither an object whose job sits on a child nor null may shrink the pool; removing the shelf
    // then leaves the counter's job in place.
    manager->Remove(bare);
    manager->Remove(nullptr);
    EXPECT_EQ(manager->demandJobsPool.size(), 2u);
    manager->Remove(shelf);
    ASSERT_EQ(manager->demandJobsPool.size(), 1u);
    EXPECT_EQ(manager->demandJobsPool[0].Get(), counterJob);
}

TEST_F(ActorManagerTest, ASupplyJobIsHeldOnlyOnceItIsInThePool) {
    auto* manager = world.CreateObject("Manager")->AddComponent<ActorManagerBase>();
    auto* job = world.CreateObject("Output")->AddComponent<products_test::TestSupplyJob>();
    // The job already exists in the world, yet that alone does not make the manager hold it; the
    // entry in the pool does.
    EXPECT_FALSE(manager->HoldsSupplyJob(*job));
    manager->supplyJobsPool.emplace_back(job);
    EXPECT_TRUE(manager->HoldsSupplyJob(*job));
}

}  // namespace
