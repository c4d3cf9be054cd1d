/*
 * Checks how upgrade levels reach hired workers, both for the crew, which lists them in its own
 * actors, and for the pump manager, which keeps them in a queue. Each test fills a MemoryStore
 * with a hire zone's progress before building the Game on it, adds the zone, runs frames until the
 * saved hires exist, then sets levels and reads back speed and capacity. Levels take effect over
 * later frames, so frames are run before the values are checked.
 */
#include <string>

#include <gtest/gtest.h>

#include "employees_test_support.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "products/product_container_sequencer_base.h"

namespace {

using employees_test::Game;
using platform::GameObject;
using platform::MemoryStore;

float SpeedOf(ActorBase& worker) {
    return worker.agent->speed;
}

int CapacityOf(ActorBase& worker) {
    return worker.container->Sequencer()->GetCapacity();
}

TEST(BarrelEmplyeeManager, ALevelForAWorkerNotYetHiredWaitsForTheHire) {
    MemoryStore store;
    // Index 1 with a money value of 3 brings back one worker; the pump manager test below uses the
    // same index with 0 and gets two.
    store.SetInt("Lodge_HireZone_currentDefIndex", 1);
    store.SetInt("Lodge_HireZone_money", 3);
    Game game(store);
    game.AddZone({10, 20});
    game.test.RunFrames(1);
    ASSERT_EQ(game.crew->actors.size(), 1u);
    game.crew->SetEmployee_2_Level(1);
    game.test.RunFor(0.5);
    // The level meant for the second worker must not land on the only one present, who keeps the
    // base speed 3.5 and capacity 1.
    EXPECT_FLOAT_EQ(SpeedOf(*game.crew->actors[0]), 3.5f);
    EXPECT_EQ(CapacityOf(*game.crew->actors[0]), 1);

    game.test.RunFor(1.5);
    game.OnPad();
    ASSERT_TRUE(game.test.RunUntil([&] { return game.crew->actors.size() == 2u; }, 3.0));
    game.test.RunFrames(1);
    // Level 1 gives 3.5 * 1.2 = 4.2 and a capacity of 1 + 1 = 2, without the level being set again
    // after the hire.
    EXPECT_FLOAT_EQ(SpeedOf(*game.crew->actors[1]), 4.2f);
    EXPECT_EQ(CapacityOf(*game.crew->actors[1]), 2);
    EXPECT_FLOAT_EQ(SpeedOf(*game.crew->actors[0]), 3.5f);
    EXPECT_TRUE(game.test.LogContains("Employee_2 upgrade to level: 1"));
}

TEST(BarrelEmplyeeManager, LevelsOneToThreeSetSpeedAndCapacityAndOthersDoNothing) {
    struct Case {
        int level;
        float speed;
        int capacity;
    };
    // Levels outside 1 to 3 keep the base values. Within the range, level 2 gives 3.5 * 1.5 = 5.25
    // and capacity 3, and level 3 gives 3.5 * 2.0 = 7.0 and capacity 4.
    const Case cases[] = {{-1, 3.5f, 1}, {0, 3.5f, 1}, {1, 4.2f, 2},
                          {2, 5.25f, 3}, {3, 7.0f, 4}, {4, 3.5f, 1}};
    for (const Case& c : cases) {
        // Store and game are new for each case, so no level carries over from the case before.
        MemoryStore store;
        store.SetInt("Lodge_HireZone_currentDefIndex", 0);
        store.SetInt("Lodge_HireZone_money", 0);
        Game game(store);
        game.AddZone({10});
        game.test.RunFrames(1);
        ASSERT_EQ(game.crew->actors.size(), 1u);
        game.crew->SetEmployee_1_Level(c.level);
        // This extra call must change nothing: the worker still shows the values of the case's own
        // level.
        game.crew->SetSpeedAndCapacity(-1, 3);
        game.test.RunFrames(2);
        EXPECT_FLOAT_EQ(SpeedOf(*game.crew->actors[0]), c.speed) << c.level;
        EXPECT_EQ(CapacityOf(*game.crew->actors[0]), c.capacity) << c.level;
    }
}

TEST(BarrelEmplyeeManager, AWorkerWithoutAStackGetsItsSpeedAndAWarning) {
    MemoryStore store;
    store.SetInt("Lodge_HireZone_currentDefIndex", 0);
    store.SetInt("Lodge_HireZone_money", 0);
    Game game(store);
    // The template has a container but no sequencer, so there is a speed to set and no capacity.
    // CapacityOf is not used in this test because it reads through Sequencer().
    GameObject* bare = game.world.Assets().AddTemplate("Bare", GameObject::CreateTemplate("Bare"));
    bare->AddComponent<ProductContainer>();
    bare->AddComponent<platform::NavMeshAgent>()->speed = 3.5f;
    Employee* bareWorker = bare->AddComponent<Employee>();
    game.AddZone({10})->definitions[0].actorTemplate = bareWorker;
    game.test.RunFrames(1);
    ASSERT_EQ(game.crew->actors.size(), 1u);
    game.crew->SetEmployee_1_Level(2);
    game.test.RunFrames(2);
    EXPECT_FLOAT_EQ(SpeedOf(*game.crew->actors[0]), 5.25f);
    EXPECT_TRUE(game.test.LogContains("worker 'Employee_1' has no stack"));
    EXPECT_TRUE(game.test.LogContains("Employee_1 upgrade to level: 2"));
}

TEST(PumperManager, HiredWorkersJoinTheQueueAndALevelFindsItsWorkerByChildIndexInOrOutOfTheLine) {
    MemoryStore store;
    store.SetInt("Lodge_HireZone_currentDefIndex", 1);
    store.SetInt("Lodge_HireZone_money", 0);
    Game game(store);
    game.AddZone({10, 25}, ManagerType::PumperManager);
    game.test.RunFrames(2);
    ActorQueue& queue = *game.pumps->actorQueue;
    ASSERT_EQ(queue.actors.size(), 2u);
    EXPECT_EQ(queue.actors[0]->GetGameObject().Name(), "Employee_1");
    EXPECT_EQ(queue.actors[1]->GetGameObject().Name(), "Employee_2");
    EXPECT_TRUE(game.crew->actors.empty());
    // The head goes out on a job: it leaves the line but stays the queue's first child.
    ActorBase* head = queue.Pull();
    ASSERT_NE(head, nullptr);
    // Read after the pull, so the front of the line is now Employee_2.
    ActorBase* second = queue.actors[0].Get();
    game.pumps->SetEmployee_1_Level(3);
    game.pumps->SetEmployee_2_Level(2);
    // There is no third worker to take this level, and the checks below show that neither of the
    // two ever moves at its speed, 4.2.
    game.pumps->SetEmployee_3_Level(1);
    game.test.RunFrames(2);
    // One worker in the line: only the first level passes its wait, and it reaches the worker out on a job.
    EXPECT_FLOAT_EQ(SpeedOf(*head), 7.0f);
    EXPECT_FLOAT_EQ(SpeedOf(*second), 3.5f);

    // Back in the line, the second worker takes its level; nobody is ever third.
    queue.Add(head);
    game.test.RunFrames(2);
    EXPECT_FLOAT_EQ(SpeedOf(*second), 5.25f);
    EXPECT_FLOAT_EQ(SpeedOf(*head), 7.0f);
}

}  // namespace
