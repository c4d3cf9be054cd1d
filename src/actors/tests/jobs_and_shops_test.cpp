/*
 * Checks how facilities offer work, how that work reaches a manager, how customers are spawned for
 * places that ask, and how a shop opens. Job answers are tested directly on combinations of
 * components; the other tests let the world run and look at the state after whole periods. The
 * asking and spawning loops work in steps of about one second, so the run times are chosen to end
 * just after a step or to span several. A spy stands in for real tables, so spawning can be tested
 * without a visit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actor_life_cycle_base.h"
#include "actors/actor_requester_base.h"
#include "actors_test_support.h"
#include "building_tree/constructor_base.h"
#include "platform/physics/box_collider.h"

namespace {

using actors_test::ActorsTest;
using platform::GameObject;
using products_test::Give;

struct JobsTest : ActorsTest {};

TEST_F(JobsTest, JobOperationsFollowTheAllocatorAndTheContainer) {
    // One row is a set of components with the answers expected from both jobs. An allocator's list
    // decides the kinds even if the stock holds something else; without one, the held goods
    // decide. Demand needs a container with room, while supply needs goods only if there is a
    // container, so a facility without one can always supply.
    struct Case {
        const char* label;
        bool allocater;
        bool container;
        bool holdsB;
        bool full;
        bool dealsInA, dealsInB, demandAvailable, supplyAvailable;
    };
    const Case cases[] = {
        {"allocator lists A, room", true, true, true, false, true, false, true, true},
        {"allocator lists A, full", true, true, true, true, true, false, false, true},
        {"allocator, empty stock", true, true, false, false, true, false, true, false},
        {"container only, holding B", false, true, true, false, false, true, true, true},
        {"allocator only", true, false, false, false, true, false, false, true},
        {"nothing", false, false, false, false, false, false, false, true},
    };
    for (const Case& row : cases) {
        GameObject* object = world.CreateObject(row.label, shop);
        object->SetActive(false);
        if (row.allocater)
            object->AddComponent<ProductAllocater>()->definitions.emplace_back(a);
        ProductContainer* stock = nullptr;
        if (row.container) {
            object->AddComponent<CarryProductSequencer>()->capactiy = 1;
            stock = object->AddComponent<ProductContainer>();
        }
        auto* demand = object->AddComponent<ActorDemandJob>();
        auto* supply = object->AddComponent<ActorSupplyJob>();
        object->SetActive(true);
        if (stock && row.holdsB)
            Give(*stock, *b);
        // The stack starts with room for 1, so a single B fills it. Rows that should have room are
        // raised to 2 afterwards and hold 1 of 2.
        if (stock && !row.full && row.holdsB)
            stock->GetComponent<CarryProductSequencer>()->capactiy = 2;
        for (ActorDemandJobBase* job : {static_cast<ActorDemandJobBase*>(demand)}) {
            EXPECT_EQ(job->CheckProductDefinition(a), row.dealsInA) << row.label;
            EXPECT_EQ(job->CheckProductDefinition(b), row.dealsInB) << row.label;
            EXPECT_EQ(job->Available(), row.demandAvailable) << row.label;
        }
        EXPECT_EQ(supply->CheckProductDefinition(a), row.dealsInA) << row.label;
        EXPECT_EQ(supply->CheckProductDefinition(b), row.dealsInB) << row.label;
        EXPECT_EQ(supply->Available(), row.supplyAvailable) << row.label;

        // Activation reaches the allocator only.
        ProductContainer* body = products_test::AddContainer(world, std::string(row.label) + " body", 3);
        supply->Activate(&body->GetGameObject());
        auto* allocater = object->GetComponent<ProductAllocater>();
        // With an allocator, Activate adds one entry for the body and Deactivate takes it out
        // again. Without one, both calls must pass without effect, which the zero stands for.
        EXPECT_EQ(allocater ? allocater->containersDict.size() : 0u, row.allocater ? 1u : 0u) << row.label;
        supply->Deactivate(&body->GetGameObject());
        EXPECT_TRUE(!allocater || allocater->containersDict.empty()) << row.label;
    }
}

TEST_F(JobsTest, AFullFacilityWithdrawsItsRequestWithinOnePeriod) {
    ActorManager* manager = AddManager({a});
    Hire(*manager);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 2, true, false, true);
    // No supply: the actor given the job comes straight back, so the demander asks again.
    test.RunFor(1.05);
    EXPECT_TRUE(manager->HoldsDemandJob(*Demand(*store)));
    // Two products fill the stock of 2. The demander must then take back the request that is
    // already with the manager, and the longer run afterwards shows that it does not ask again.
    Give(Stock(*store), *a);
    Give(Stock(*store), *a);
    test.RunFor(1.0);
    EXPECT_FALSE(manager->HoldsDemandJob(*Demand(*store)));
    test.RunFor(3.0);
    EXPECT_FALSE(manager->HoldsDemandJob(*Demand(*store))) << "a full facility asks for nobody";
}

TEST_F(JobsTest, OfTwoManagersTheFirstWithAFreeActorIsAskedAndOnlyOnce) {
    ActorManager* busy = AddManager({a}, {-8, 0, 0}, "Busy");
    ActorManager* idle = AddManager({a}, {-8, 0, 4}, "Idle");
    ActorManager* other = AddManager({b}, {-8, 0, 8}, "Other");
    Hire(*idle);
    Hire(*other);
    ProductAllocater* store = AddFacility("Store", {8, 0, -8}, {a}, 5, true, false, true);
    test.RunFor(1.05);
    // Busy deals in A but has no worker yet, and Other has a worker but deals in B. Only Idle
    // meets both conditions.
    EXPECT_FALSE(busy->HoldsDemandJob(*Demand(*store))) << "no free actor";
    EXPECT_TRUE(idle->HoldsDemandJob(*Demand(*store)));
    EXPECT_FALSE(other->HoldsDemandJob(*Demand(*store)));
    // From here on Busy could serve as well, so a repeated request might reach it. The job still
    // pending with Idle is what has to prevent that.
    Hire(*busy);
    // Still pending with the idle manager (its loop runs on its own second): nobody else is asked.
    idle->StopAllRoutines();
    test.RunFor(2.0);
    EXPECT_FALSE(busy->HoldsDemandJob(*Demand(*store)));
    EXPECT_EQ(idle->demandJobsPool.size(), 1u);
}

/// A place that asks while `requesting` and records whom it began.
class SpyLifeCycle : public ActorLifeCycle {
public:
    bool requesting = true;
    // Grows with each Begin and never shrinks, so its size counts everyone ever sent. Entries of
    // destroyed customers stay in the list as empty references.
    std::vector<platform::Ref<ActorBase>> begun;
    bool IsRequesting() override { return requesting; }
    void Begin(ActorBase* customer) override { begun.emplace_back(customer); }
};

struct RequesterTest : ActorsTest {
    ActorRequester* requester = nullptr;
    GameObject* door = nullptr;

    void SetUp() override {
        ActorsTest::SetUp();
        GameObject* look =
            world.Assets().AddTemplate("Templates/Customer", GameObject::CreateTemplate("Customer"));
        look->AddComponent<platform::NavMeshAgent>();
        GameObject* dining = world.CreateObject("Dining", shop);
        // Kept inactive until the template, the spawn point and the limit are set, so the
        // requester does not start its loop without them.
        dining->SetActive(false);
        door = dining->CreateChild("Door");
        requester = dining->AddComponent<ActorRequester>();
        requester->actorTemplate = look->AddComponent<Actor>();
        requester->spawnTransform = &door->GetTransform();
        // Limits how many are alive at once, not how many are spawned in total.
        requester->actorLimit = 3;
        dining->SetActive(true);
    }
    // Places are created below the requester's object. They are not added to its list here; they
    // join it themselves when they become enabled.
    SpyLifeCycle* AddTable(const std::string& name) {
        return requester->GetGameObject().CreateChild(name)->AddComponent<SpyLifeCycle>();
    }
};

TEST_F(RequesterTest, SpawnsOnePerPeriodUpToTheLimitAndAgainOnceOneIsGone) {
    SpyLifeCycle* table = AddTable("Table");
    test.RunFrames(1);
    ASSERT_EQ(requester->actorLifeCycles.size(), 1u);
    // The first customer comes almost at once, without waiting for a full period.
    test.RunFor(0.05);
    EXPECT_EQ(table->begun.size(), 1u);
    // Two further periods bring the second and the third. Customers are spawned under the door, so
    // its child count is the number alive.
    test.RunFor(2.0);
    EXPECT_EQ(door->GetTransform().ChildCount(), 3u);
    test.RunFor(3.0);
    EXPECT_EQ(door->GetTransform().ChildCount(), 3u) << "three alive: nobody more";
    // With one of three gone, the next period may spawn again: three are alive as before, but four
    // have been begun in total.
    world.Destroy(&table->begun[1]->GetGameObject());
    test.RunFor(1.0);
    EXPECT_EQ(door->GetTransform().ChildCount(), 3u);
    EXPECT_EQ(table->begun.size(), 4u);
}

TEST_F(RequesterTest, BusyPlacesGetNobodyAndAGonePlaceLeavesTheRequesterGoingOn) {
    SpyLifeCycle* busy = AddTable("Busy");
    // Set before any frame runs, so the requester never sees this place asking.
    busy->requesting = false;
    SpyLifeCycle* doomed = AddTable("Doomed");
    doomed->requesting = false;
    test.RunFor(3.0);
    EXPECT_EQ(door->GetTransform().ChildCount(), 0u);
    world.Destroy(&doomed->GetGameObject());
    test.RunFrames(1);
    EXPECT_EQ(requester->actorLifeCycles.size(), 1u);
    // The requester has to be still running after a listed place was destroyed, and one second is
    // enough for exactly one customer.
    busy->requesting = true;
    test.RunFor(1.0);
    EXPECT_EQ(busy->begun.size(), 1u);
    // Disabled, a place leaves the list; enabled again, it joins once.
    busy->SetEnabled(false);
    EXPECT_TRUE(requester->actorLifeCycles.empty());
    busy->SetEnabled(true);
    busy->SetEnabled(false);
    busy->SetEnabled(true);
    EXPECT_EQ(requester->actorLifeCycles.size(), 1u);
}

TEST_F(JobsTest, AShopScalingInKeepsItsActivitiesOffForThreeTenths) {
    GameObject* cafe = world.CreateObject("Cafe");
    auto* built = cafe->AddComponent<Shop>();
    // The pad and the store are added before Init, which has to find them below the shop to switch
    // them off.
    auto* trigger = cafe->CreateChild("Pad")->AddComponent<platform::BoxCollider>();
    auto* demander = cafe->CreateChild("Store")->AddComponent<SupplyDemander>();
    built->Init(nullptr, "Cafe", true);
    // Checked without running a frame: Init itself switches the activities off and sets the scale
    // to zero, so nothing can be used in a shop that is not visible yet.
    EXPECT_FALSE(trigger->Enabled());
    EXPECT_FALSE(demander->Enabled());
    EXPECT_EQ(cafe->GetTransform().LocalScale(), glm::vec3(0.0f));
    // 0.3 s is 18 frames.
    test.RunFrames(17);
    EXPECT_FALSE(demander->Enabled());
    // The eighteenth frame has to do it all: full scale reached, trigger and demander on again.
    // One frame earlier they must still be off.
    test.RunFrames(1);
    EXPECT_TRUE(demander->Enabled());
    EXPECT_TRUE(trigger->Enabled());
    EXPECT_EQ(cafe->GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
