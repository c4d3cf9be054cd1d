/*
 * Tests the worker manager and its actors in a simulated shop. A test typically adds a manager,
 * hires workers, adds facilities and runs a frame, then requests a delivery or fills the job pool
 * by hand and lets time pass. The results are read from the workers' jobs, the stocks and the
 * positions. A worker counts as back when it is within ActorBase::kArrival of its wait slot, so
 * those checks come after enough seconds for the walk.
 */
#include <vector>

#include <gtest/gtest.h>

#include "actors_test_support.h"
#include "platform/scene/routines/routine.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

namespace {

using actors_test::ActorsTest;
using platform::GameObject;
using platform::Ref;
using products_test::Give;
using products_test::Names;
using Strings = std::vector<std::string>;

struct ActorManagerTest : ActorsTest {};

// Both stores are filled to their size of one, so neither job is available. The pass drops just
// the front entry, which takes the pool from two jobs to one and leaves AlsoFull in it.
TEST_F(ActorManagerTest, APoolOfUnavailableJobsSendsTheActorBackAndLosesItsFirstEntry) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    ProductAllocater* full = AddFacility("Full", {8, 0, -8}, {a}, 1, true, false);
    Give(Stock(*full), *a);
    ProductAllocater* alsoFull = AddFacility("AlsoFull", {8, 0, 8}, {a}, 1, true, false);
    Give(Stock(*alsoFull), *a);
    test.RunFrames(1);
    // Written directly instead of through Request, which fixes the order of the entries and when
    // they appear.
    manager->demandJobsPool = {Demand(*full), Demand(*alsoFull)};
    test.RunFor(1.0);
    EXPECT_FALSE(worker->demandJob);
    ASSERT_EQ(manager->demandJobsPool.size(), 1u);
    EXPECT_EQ(manager->demandJobsPool[0].Get(), Demand(*alsoFull));
    test.RunFor(2.0);
    EXPECT_LE(Apart(*worker, Slot(*manager, 0)), ActorBase::kArrival) << "back at its wait slot";
}

// Traced on the clock: near 1.0 Full is dropped and the first worker gets Open, which stays in the
// pool. At 1.9 the second worker still has nothing. By 2.05 the next pass has given it Open as
// well, and the pool is empty.
TEST_F(ActorManagerTest, AnUnavailableFirstEntryIsDroppedAndTheServedSecondIsGivenAgainASecondLater) {
    ActorManager* manager = AddManager({a});
    Actor* first = Hire(*manager);
    Actor* second = Hire(*manager);
    AddFacility("Source", {-8, 0, -8}, {a}, 0, false, true);
    ProductAllocater* full = AddFacility("Full", {8, 0, -8}, {a}, 1, true, false);
    Give(Stock(*full), *a);
    ProductAllocater* open = AddFacility("Open", {8, 0, 8}, {a}, 5, true, false);
    test.RunFrames(1);
    manager->demandJobsPool = {Demand(*full), Demand(*open)};
    // The loop's first pass ran at start-up, so the next comes a second later.
    test.RunFor(1.0);
    EXPECT_EQ(first->demandJob.Get(), Demand(*open));
    ASSERT_EQ(manager->demandJobsPool.size(), 1u);
    // This pass removed Full, so Open is still queued although a worker already serves it.
    EXPECT_EQ(manager->demandJobsPool[0].Get(), Demand(*open));
    EXPECT_FALSE(second->demandJob);
    test.RunFor(0.9);
    EXPECT_FALSE(second->demandJob) << "one dispatch a second";
    test.RunFor(0.15);
    EXPECT_EQ(second->demandJob.Get(), Demand(*open));
    EXPECT_TRUE(manager->demandJobsPool.empty());
}

// The sort hook runs inside the dispatch pass and may change the pool, so the pass cannot rely on
// the size it saw before. Here two entries become none, and neither handing out nor dropping a
// front entry may follow.
TEST_F(ActorManagerTest, ASortHookThatEmptiesThePoolLeavesNothingToDrop) {
    struct Emptying : ActorManager {
        void SortJobs(ActorBase*) override { demandJobsPool.clear(); }
    };
    // Built by hand because the manager has to be the derived type; its wait queue must therefore
    // be set here too.
    GameObject* crew = world.CreateObject("Crew", shop);
    GameObject* line = crew->CreateChild("WaitLine");
    auto* manager = crew->AddComponent<Emptying>();
    manager->actorWaitQueue = &line->GetTransform();
    Actor* worker = Hire(*manager);
    ProductAllocater* open = AddFacility("Open", {8, 0, 8}, {a}, 5, true, false);
    ProductAllocater* other = AddFacility("Other", {8, 0, -8}, {a}, 5, true, false);
    test.RunFrames(1);
    manager->demandJobsPool = {Demand(*open), Demand(*other)};
    // Long enough for at least one pass of the once-a-second loop.
    test.RunFor(1.5);
    EXPECT_FALSE(worker->demandJob);
    EXPECT_TRUE(manager->demandJobsPool.empty());
}

// The count is a target that is only reached upwards: with three hired, asking for 2 leaves three,
// and asking for 5 creates two more, in slots 3 and 4 counted from zero.
TEST_F(ActorManagerTest, ChangeActorCountOnlyEverAddsWorkersInTheNextSlots) {
    ActorManager* manager = AddManager({a});
    for (int i = 0; i < 3; ++i)
        Hire(*manager);
    GameObject* look = world.Assets().AddTemplate("Templates/Worker", GameObject::CreateTemplate("Worker"));
    look->AddComponent<platform::NavMeshAgent>();
    look->AddComponent<Actor>();
    // Set after the three were hired, so only the workers made by ChangeActorCount come from this
    // template.
    manager->employeeActorTemplate = look->GetComponent<Actor>();
    manager->ChangeActorCount(2);
    EXPECT_EQ(manager->actors.size(), 3u);
    manager->ChangeActorCount(5);
    ASSERT_EQ(manager->actors.size(), 5u);
    test.RunFor(3.0);
    for (int slot : {3, 4}) {
        ActorBase* created = manager->actors[static_cast<size_t>(slot)].Get();
        // Created workers are parented to the wait queue's object, and each goes to the slot that
        // matches its index in the list.
        EXPECT_EQ(&created->GetTransform().Parent()->GetGameObject(),
                  &manager->actorWaitQueue->GetGameObject());
        EXPECT_LE(Apart(*created, Slot(*manager, slot)), ActorBase::kArrival) << slot;
    }
}

TEST_F(ActorManagerTest, CreateActorWithoutATemplateMakesNoneAndSaysSo) {
    ActorManager* manager = AddManager({a});
    EXPECT_EQ(manager->CreateActor(), nullptr);
    manager->ChangeActorCount(2);
    EXPECT_TRUE(manager->actors.empty());
    // One line comes from CreateActor and one from ChangeActorCount, which wants two workers but
    // reports the lack of a template once.
    EXPECT_EQ(test.LogCount("has no employeeActorTemplate"), 2u);
}

// Each level adds a fifth of the base speed, 3.5 * (1 + 0.2 * level): level 2 gives 3.5 * 1.4 =
// 4.9 and level 4 gives 3.5 * 1.8 = 6.3.
TEST_F(ActorManagerTest, SpeedLevelsScaleThreeAndAHalf) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    const float speeds[] = {3.5f, 4.2f, 4.9f, 5.6f, 6.3f};
    for (int level = 0; level < 5; ++level) {
        manager->ChangeActorSpeed(level);
        EXPECT_NEAR(worker->agent->speed, speeds[level], 1e-5f) << level;
        EXPECT_EQ(manager->currentActorSpeed, level);
    }
}

// The goal lies 7 units up while the walker stays on the floor. A distance that included the
// height could not fall to kArrival, and the walk would run into the five-second limit.
TEST_F(ActorManagerTest, AWalkArrivesWithinHalfAUnitInThePlaneWhateverTheHeight) {
    Actor* walker = AddWorker("Walker", {0, 0, 0});
    auto* base = walker->GetGameObject().AddComponent<ActorBase>();
    // Called by hand, as no frame runs between adding the component and the walk.
    base->SetUp();
    platform::RoutineHandle walk = base->Walk({4, 7, 0}, "Walk", "Idle", false);
    ASSERT_TRUE(test.RunUntil([&] { return !walk.IsRunning(); }, 5.0));
    EXPECT_LE(Apart(*walker, {4, 0, 0}), ActorBase::kArrival);
    const auto& triggers = base->animator->TriggerHistory();
    // The first name is triggered for the walk and the second on arrival, with nothing in between.
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0].name, "Walk");
    EXPECT_EQ(triggers[1].name, "Idle");
}

// Twenty walks sample the random spread. Each goal must keep x within kJitter of 3 and z within
// kJitter of -3, while the height of 2 is flattened to 0. The extra 1e-6 allows for float
// rounding.
TEST_F(ActorManagerTest, AnActorsWalksSpreadWithinAFifthOfAUnitOnTheFloor) {
    Actor* walker = AddWorker("Walker", {0, 0, 0});
    for (int i = 0; i < 20; ++i) {
        walker->Walk({3, 2, -3}, "", "", true);
        test.RunFrames(1);
        const glm::vec3 goal = walker->agent->Destination();
        EXPECT_LE(std::abs(goal.x - 3.0f), Actor::kJitter + 1e-6f);
        EXPECT_LE(std::abs(goal.z + 3.0f), Actor::kJitter + 1e-6f);
        EXPECT_EQ(goal.y, 0.0f);
    }
}

// No frame runs between the steps, so the weight of layer 1 has to change together with the stack
// itself and not in a later update.
TEST_F(ActorManagerTest, TheCarryingPoseFollowsTheStack) {
    Actor* worker = AddWorker("Worker", {0, 0, 0});
    EXPECT_EQ(worker->animator->GetLayerWeight(1), 0.0f);
    ProductItem* carried = Give(*worker->container, *a);
    EXPECT_EQ(worker->animator->GetLayerWeight(1), 1.0f);
    // UseProduct takes the item off the stack and returns it, which leaves the test to destroy it.
    world.Destroy(&worker->container->UseProduct(carried, nullptr)->GetGameObject());
    EXPECT_EQ(worker->animator->GetLayerWeight(1), 0.0f);
}

// The source and the store lie on opposite sides, at x -8 and x 8, so a detour to fetch would show
// in the distance.
TEST_F(ActorManagerTest, AnActorHoldingAWantedProductSkipsFetchingAndDelivers) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    Give(*worker->container, *a);
    AddFacility("Source", {-8, 0, -8}, {a}, 0, false, true);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
    test.RunFrames(1);
    manager->Request(&store->GetGameObject());
    float nearestToSource = 100.0f;
    ASSERT_TRUE(test.RunUntil(
        [&] {
            // Sampled each time the condition is tested; the point is 1.5 units in front of the
            // source, where a fetching worker would stand. The start value of 100 is larger than
            // any distance in this layout.
            nearestToSource = std::min(nearestToSource, Apart(*worker, {-8, 0, -6.5f}));
            return Stock(*store).ProductCount() == 1;
        },
        10.0));
    EXPECT_GT(nearestToSource, 3.0f);
    test.RunFor(6.0);
    EXPECT_FALSE(worker->demandJob);
    EXPECT_LE(Apart(*worker, Slot(*manager, 0)), ActorBase::kArrival);
}

TEST_F(ActorManagerTest, AWorkerFetchesFromTheSupplyAndDeliversOnePerTrip) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    AddFacility("Source", {-8, 0, -8}, {a}, 0, false, true);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
    test.RunFrames(1);
    // The manager found the source by itself; the test adds nothing to this pool.
    ASSERT_EQ(manager->supplyJobsPool.size(), 1u);
    manager->Request(&store->GetGameObject());
    ASSERT_TRUE(test.RunUntil([&] { return Stock(*store).ProductCount() == 1; }, 20.0));
    // Empty hands right after the first product has landed show that the worker carried just one.
    EXPECT_EQ(worker->container->ProductCount(), 0);
}

// The worker starts with both products. TakesB is requested half a second after TakesA, while the
// only worker is busy, so it has to wait in the queue until the first delivery is done.
TEST_F(ActorManagerTest, AfterDeliveringTheActorChainsToAQueuedDemandForWhatItStillCarries) {
    ActorManager* manager = AddManager({a, b});
    Actor* worker = Hire(*manager, 2);
    Give(*worker->container, *a);
    Give(*worker->container, *b);
    ProductAllocater* takesA = AddFacility("TakesA", {8, 0, -8}, {a}, 5, true, false);
    ProductAllocater* takesB = AddFacility("TakesB", {8, 0, 8}, {b}, 5, true, false);
    test.RunFrames(1);
    manager->Request(&takesA->GetGameObject());
    test.RunFor(0.5);
    manager->Request(&takesB->GetGameObject());
    ASSERT_TRUE(test.RunUntil([&] { return Stock(*takesA).ProductCount() == 1; }, 10.0));
    // Two frames are far less than the second between dispatches, so the job must come from the
    // worker's own chaining and not from the manager's loop.
    test.RunFrames(2);
    EXPECT_EQ(worker->demandJob.Get(), Demand(*takesB)) << "straight on, not back to wait";
    EXPECT_TRUE(manager->demandJobsPool.empty());
    ASSERT_TRUE(test.RunUntil([&] { return Stock(*takesB).ProductCount() == 1; }, 10.0));
}

TEST_F(ActorManagerTest, RemoveRecallsTheActorsServingTheJob) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    AddFacility("Source", {-8, 0, -8}, {a}, 0, false, true);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
    test.RunFrames(1);
    manager->Request(&store->GetGameObject());
    test.RunFor(1.0);
    ASSERT_EQ(worker->demandJob.Get(), Demand(*store));
    manager->Remove(&store->GetGameObject());
    // Checked without running a frame: Remove itself has to clear the worker's job.
    EXPECT_FALSE(worker->demandJob);
    // Long enough to show that a recalled worker does not finish the delivery later.
    test.RunFor(8.0);
    EXPECT_EQ(Stock(*store).ProductCount(), 0);
    EXPECT_LE(Apart(*worker, Slot(*manager, 0)), ActorBase::kArrival);
}

// Each row takes away one thing a delivery needs: the place to fetch from, or the products the
// store accepts. In both the worker must be free again within 0.1 seconds of the request.
TEST_F(ActorManagerTest, NoSupplyOrAnEmptyMenuSendsTheActorBackFree) {
    struct Case {
        const char* label;
        bool source;
        bool menu;
    };
    for (const Case& row : {Case{"no supply", false, true}, Case{"empty menu", true, false}}) {
        ActorManager* manager = AddManager({a});
        Actor* worker = Hire(*manager);
        if (row.source)
            AddFacility("Source", {-8, 0, -8}, {a}, 0, false, true);
        ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
        test.RunFrames(1);
        // Emptied after the first frame, so the store starts up with a menu and loses it before
        // the request.
        if (!row.menu)
            store->definitions.clear();
        manager->Request(&store->GetGameObject());
        test.RunFor(0.1);
        EXPECT_FALSE(worker->demandJob) << row.label;
        test.RunFor(4.0);
        EXPECT_EQ(Stock(*store).ProductCount(), 0) << row.label;
        EXPECT_LE(Apart(*worker, Slot(*manager, 0)), ActorBase::kArrival) << row.label;
        // The rows share one world, so the manager and the store must go before the next row. The
        // source is made in the last row only and can stay.
        world.Destroy(&manager->GetGameObject());
        world.Destroy(&store->GetGameObject());
        test.RunFrames(1);
    }
}

// The one foreign product leaves the worker no room to fetch what the store wants.
TEST_F(ActorManagerTest, AFullStackOfForeignProductsIsDiscardedBeforeFetching) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    Give(*worker->container, *b);
    AddFacility("Source", {-8, 0, -8}, {a}, 0, false, true);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
    test.RunFrames(1);
    manager->Request(&store->GetGameObject());
    test.RunFor(1.1);
    // Empty at 1.1 seconds, before the delivery: the foreign product is thrown away first and not
    // carried along.
    EXPECT_EQ(worker->container->ProductCount(), 0);
    ASSERT_TRUE(test.RunUntil([&] { return Stock(*store).ProductCount() == 1; }, 20.0));
}

// The first round destroys the store and the second the source, both while the worker is pulling a
// product.
TEST_F(ActorManagerTest, ADemandOrSupplyDestroyedMidWaySendsTheActorBack) {
    for (bool destroySupply : {false, true}) {
        ActorManager* manager = AddManager({a});
        Actor* worker = Hire(*manager);
        ProductAllocater* source = AddFacility("Source", {-8, 0, -8}, {a}, 3, false, true);
        Give(Stock(*source), *a);
        // Stretches the pull to five seconds, so that the destruction one second after arrival
        // falls well inside it.
        source->supplyDuration = 5.0f;
        ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
        test.RunFrames(1);
        manager->Request(&store->GetGameObject());
        // At the source, mid-pull.
        ASSERT_TRUE(test.RunUntil([&] { return Apart(*worker, {-8, 0, -6.5f}) < 0.5f; }, 10.0));
        test.RunFor(1.0);
        world.Destroy(&(destroySupply ? source : store)->GetGameObject());
        if (!destroySupply) {
            source->supplyDuration = 0.3f;
        }
        // Covers what is left of the long pull as well as the walk back.
        test.RunFor(15.0);
        EXPECT_FALSE(worker->demandJob) << destroySupply;
        EXPECT_LE(Apart(*worker, Slot(*manager, 0)), ActorBase::kArrival) << destroySupply;
        world.Destroy(&manager->GetGameObject());
        // Only the facility that is still there is destroyed; the other one's pointer must not be
        // used again.
        if (destroySupply)
            world.Destroy(&store->GetGameObject());
        else
            world.Destroy(&source->GetGameObject());
        test.RunFrames(1);
    }
}

// The shelf both supplies and demands, and such an allocator gives only to buyers. The worker
// therefore gets no job although the wanted product is in stock, and the shelf keeps its one item.
TEST_F(ActorManagerTest, AWorkerIsNeverSentToFetchWhereItCanOnlyBeTakenFrom) {
    ActorManager* manager = AddManager({a});
    Actor* worker = Hire(*manager);
    ProductAllocater* shelf = AddFacility("Shelf", {-8, 0, 8}, {a}, 3, true, true);
    Give(Stock(*shelf), *a);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false);
    test.RunFrames(1);
    // Asked twice, so that the log count of one shows the message is not repeated for the same
    // shelf.
    for (int i = 0; i < 2; ++i) {
        manager->Request(&store->GetGameObject());
        test.RunFor(1.0);
        EXPECT_FALSE(worker->demandJob);
    }
    EXPECT_EQ(test.LogCount("is never given anything at 'Shelf'"), 1u);
    EXPECT_EQ(Stock(*shelf).ProductCount(), 1);
}

}  // namespace
