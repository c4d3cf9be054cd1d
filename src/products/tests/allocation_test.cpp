/*
 * Runs product allocators in a simulated world, stepping time by hand and counting where the
 * products end up. One helper builds an allocator with the jobs, stock, definitions and rings a
 * test asks for, another builds a body with a stack, optionally marked as a customer or worker.
 * Activate starts serving a body and Deactivate ends it. In between, a transfer waits 0.3 s, moves
 * one product and pauses 0.3 s, so moves fall at about 0.3, 0.9 and 1.5 s and the checks are
 * placed between those moments.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "products/allocater_interactor_base.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_manager_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/jobs/demander_actor_base.h"
#include "products/jobs/shop_base.h"
#include "products/jobs/supplier_actor_base.h"
#include "products/product_allocater_base.h"
#include "products/product_progress_canvas.h"
#include "products_test_support.h"

namespace {

using platform::GameObject;
using platform::Ref;
using products_test::AddContainer;
using products_test::AddDefinition;
using products_test::Give;
using products_test::Names;
using products_test::ProductsTest;
using Strings = std::vector<std::string>;

/// What an allocator's object carries besides the allocator.
struct Facility {
    // Designated initialisers in the tests must follow the order of these fields. A demand job
    // lets the allocator take products from a body, a supply job lets it give them.
    bool demand = false;
    bool supply = false;
    /// Capacity of the own container; 0 for none.
    int stock = 0;
    std::vector<ProductDefinitionBase*> definitions = {};
    GameObject* parent = nullptr;
    /// Progress rings on a child, with a 100-wide ring template.
    bool rings = false;
};

/// Remembers who asked it to stop sending workers.
class SpyManager : public ActorManagerBase {
public:
    std::vector<Ref<GameObject>> removed;
    // Records first and then runs the real removal, so the job pool behaves as it would without
    // the spy.
    void Remove(GameObject* requester) override {
        removed.emplace_back(requester);
        ActorManagerBase::Remove(requester);
    }
};

struct AllocationTest : ProductsTest {
    ProductDefinition* a = nullptr;
    ProductDefinition* b = nullptr;

    void SetUp() override {
        ProductsTest::SetUp();
        a = AddDefinition(world, "A");
        b = AddDefinition(world, "B");
    }

    /// An allocator set up as `facility`; its creation runs once everything is in place.
    ProductAllocater* AddAllocater(const Facility& facility, const char* name = "Allocater") {
        GameObject* object = world.CreateObject(name, facility.parent);
        // Holds back the allocator's creation. On an active object it would run before the
        // definitions are filled in, and managers could not be matched to its products.
        object->SetActive(false);
        if (facility.stock > 0) {
            // The sequencer carries the capacity and has to be on the same object as the container
            // that asks it for room.
            object->AddComponent<CarryProductSequencer>()->capactiy = facility.stock;
            object->AddComponent<ProductContainer>();
        }
        if (facility.demand)
            object->AddComponent<products_test::TestDemandJob>();
        if (facility.supply)
            object->AddComponent<products_test::TestSupplyJob>();
        if (facility.rings) {
            GameObject* canvas = object->CreateChild("Rings");
            auto* progress = canvas->AddComponent<ProductProgressCanvas>();
            progress->productImage = canvas->CreateChild("Icon")->AddComponent<platform::Image>();
            GameObject* ring = canvas->CreateChild("Ring");
            ring->AddComponent<platform::RectTransform>()->sizeDelta = {100, 100};
            progress->progressImage = ring->AddComponent<platform::Image>();
            progress->progressImage->SetFillAmount(0.0f);
        }
        auto* allocater = object->AddComponent<ProductAllocater>();
        for (ProductDefinitionBase* kind : facility.definitions)
            allocater->definitions.emplace_back(kind);
        // Creation runs inside this call, so the returned allocator has already found its managers
        // and no frame needs to pass.
        object->SetActive(true);
        return allocater;
    }

    /// A body with a stack of `capacity`, carrying `carried` bottom first; M marks it as an actor kind.
    template <class Marker = void>
    ProductContainer* AddBody(const char* name, std::vector<ProductDefinitionBase*> carried = {},
                              int capacity = 5) {
        ProductContainer* stack = AddContainer(world, name, capacity);
        // Customers and workers get this tag too, so the tag does not tell the kinds apart; the
        // marker component does.
        stack->GetGameObject().SetTag("Player");
        if constexpr (!std::is_void_v<Marker>) {
            // A marker sits beside the actor it marks; transfers run on the actor.
            stack->GetGameObject().AddComponent<ActorBase>();
            stack->GetGameObject().AddComponent<Marker>();
        }
        for (ProductDefinitionBase* kind : carried)
            Give(*stack, *kind);
        return stack;
    }

    // Dereferences the allocator's container, so it is only for allocators built with a stock
    // above zero.
    static ProductContainerBase& Own(ProductAllocater& allocater) { return *allocater.container; }
};

// The definitions list A before B. From the stack B, A the sink takes the top product and from A,
// B the bottom one, so B is left both times.
TEST_F(AllocationTest, ASinkTakesTheFirstListedKindWhereverItStands) {
    for (const Strings& order : {Strings{"B", "A"}, Strings{"A", "B"}}) {
        ProductAllocater* sink = AddAllocater({.demand = true, .definitions = {a, b}});
        std::vector<ProductDefinitionBase*> carried;
        for (const std::string& name : order)
            carried.push_back(name == "A" ? a : b);
        ProductContainer* player = AddBody("Player", carried);
        sink->Activate(&player->GetGameObject());
        // At 0.2 s the first wait is still running. By 0.4 s one product has gone, and by 1.0 s
        // the second, due at 0.9 s.
        test.RunFor(0.2);
        EXPECT_EQ(player->ProductCount(), 2) << "nothing moves before the wait is over";
        test.RunFor(0.2);
        EXPECT_EQ(Names(*player), Strings{"B"}) << order[0];
        test.RunFor(0.6);
        EXPECT_EQ(player->ProductCount(), 0) << order[0];
        sink->Deactivate(&player->GetGameObject());
    }
}

// A source without a container makes a new product for each move. The checks at 0.35, 0.95 and
// 1.55 s see one, two and three products; the later ones show the count staying at the capacity.
TEST_F(AllocationTest, ASourceFillsThePlayerOneProductPerCycleUpToTheCapacity) {
    ProductAllocater* source = AddAllocater({.supply = true, .definitions = {a}});
    ProductContainer* player = AddBody("Player", {}, 3);
    source->Activate(&player->GetGameObject());
    // A moving cycle lasts the 0.3 s wait and the 0.3 s pause.
    const int expected[] = {1, 2, 3, 3, 3};
    test.RunFor(0.35);
    for (int count : expected) {
        EXPECT_EQ(player->ProductCount(), count);
        test.RunFor(0.6);
    }
    EXPECT_EQ(player->ProductCount(), 3);
    EXPECT_EQ(source->GetTransform().ChildCount(), 0u) << "the new products went to the player";
}

// The marker decides the direction: an unmarked player delivers first and is given something when
// it has nothing to deliver, a demander is only given, and a supplier is only taken from.
TEST_F(AllocationTest, AnAllocatorWithBothJobsTakesOrGivesByWhoIsServed) {
    enum class Who { Player, Customer, Worker };
    struct Case {
        const char* label;
        Who who;
        bool carriesA;
        // Both counts are read after one move. A player who delivers its A ends with 0 and raises
        // the stock from 1 to 2; a customer holding one A ends with 2 and lowers it to 0.
        int interactorAfter;
        int stockAfter;
    };
    // The stock starts with one A and room for three.
    const Case cases[] = {
        {"player delivers first", Who::Player, true, 0, 2},
        {"player with nothing is given", Who::Player, false, 1, 0},
        {"customer is only given", Who::Customer, true, 2, 0},
        {"worker is only taken from", Who::Worker, true, 0, 2},
        {"worker with nothing gets nothing", Who::Worker, false, 0, 1},
    };
    for (const Case& c : cases) {
        ProductAllocater* shelf =
            AddAllocater({.demand = true, .supply = true, .stock = 3, .definitions = {a}});
        Give(Own(*shelf), *a);
        std::vector<ProductDefinitionBase*> carried;
        if (c.carriesA)
            carried.push_back(a);
        ProductContainer* body = c.who == Who::Customer ? AddBody<DemanderActorBase>("Customer", carried)
                                 : c.who == Who::Worker ? AddBody<SupplierActorBase>("Worker", carried)
                                                        : AddBody("Player", carried);
        shelf->Activate(&body->GetGameObject());
        // Covers the move at 0.3 s but not the next at 0.9 s, which could hand a delivered product
        // back to the player.
        test.RunFor(0.45);
        EXPECT_EQ(body->ProductCount(), c.interactorAfter) << c.label;
        EXPECT_EQ(Own(*shelf).ProductCount(), c.stockAfter) << c.label;
        shelf->Deactivate(&body->GetGameObject());
    }
}

// A manager is linked when it belongs to the allocator's shop and shares one of its definitions.
// Links are made during the allocator's creation, so the shop and its managers are set up first.
TEST_F(AllocationTest, AFullFacilityStopsTheShopsManagersThatDealInItsProducts) {
    GameObject* shop = world.CreateObject("Shop");
    shop->AddComponent<ShopBase>();
    auto* dealsInA = shop->CreateChild("ManagerA")->AddComponent<SpyManager>();
    dealsInA->productDefinitions.emplace_back(a);
    auto* dealsInB = shop->CreateChild("ManagerB")->AddComponent<SpyManager>();
    dealsInB->productDefinitions.emplace_back(b);
    auto* outside = world.CreateObject("Elsewhere")->AddComponent<SpyManager>();
    outside->productDefinitions.emplace_back(a);

    ProductAllocater* input =
        AddAllocater({.demand = true, .supply = true, .stock = 2, .definitions = {a}, .parent = shop});
    ASSERT_EQ(input->actorManagers.size(), 1u);
    ASSERT_EQ(dealsInA->supplyJobsPool.size(), 1u);
    EXPECT_EQ(dealsInA->supplyJobsPool[0].Get(), input->supplyJob.Get());
    EXPECT_TRUE(dealsInB->supplyJobsPool.empty());
    EXPECT_TRUE(outside->supplyJobsPool.empty());

    ProductContainer* player = AddBody("Player", {a, a, a});
    input->Activate(&player->GetGameObject());
    test.RunFor(0.45);
    EXPECT_TRUE(dealsInA->removed.empty()) << "one of two places taken";
    // The second product arrives at about 0.9 s and fills the stock. The manager is then told
    // once, with the allocator's own object as the requester.
    test.RunFor(0.6);
    EXPECT_EQ(Own(*input).ProductCount(), 2);
    ASSERT_EQ(dealsInA->removed.size(), 1u);
    EXPECT_EQ(dealsInA->removed[0].Get(), &input->GetGameObject());
    EXPECT_TRUE(dealsInB->removed.empty());
    EXPECT_TRUE(outside->removed.empty());
}

// Both routines start while the single place is free and both finish their wait at about 0.3 s.
// Code that reads the count must therefore allow for more than the capacity.
TEST_F(AllocationTest, TwoRoutinesThatBothSawRoomBothDeliver) {
    ProductAllocater* input = AddAllocater({.demand = true, .stock = 1, .definitions = {a}});
    ProductContainer* player = AddBody("Player", {a});
    ProductContainer* worker = AddBody<SupplierActorBase>("Worker", {a});
    input->Activate(&player->GetGameObject());
    input->Activate(&worker->GetGameObject());
    test.RunFor(0.45);
    // Room is tested before the wait only, so the container ends above its capacity.
    EXPECT_EQ(Own(*input).ProductCount(), 2);
    EXPECT_EQ(player->ProductCount() + worker->ProductCount(), 0);
}

// All three waits start while the one product is there. After the first move the others must find
// the stock empty, or the product would be counted twice.
TEST_F(AllocationTest, OneProductAskedForByThreeAtOnceMovesOnce) {
    ProductAllocater* output = AddAllocater({.supply = true, .stock = 3, .definitions = {a}});
    Give(Own(*output), *a);
    ProductContainer* player = AddBody("Player");
    ProductContainer* first = AddBody<DemanderActorBase>("First");
    ProductContainer* second = AddBody<DemanderActorBase>("Second");
    for (ProductContainer* body : {player, first, second})
        output->Activate(&body->GetGameObject());
    test.RunFor(1.5);
    EXPECT_EQ(player->ProductCount() + first->ProductCount() + second->ProductCount(), 1);
    EXPECT_EQ(Own(*output).ProductCount(), 0);
}

TEST_F(AllocationTest, LeavingTheTriggerStopsTheTransferAtOnce) {
    ProductAllocater* sink = AddAllocater({.demand = true, .definitions = {a}});
    auto* area = sink->GetGameObject().CreateChild("Area")->AddComponent<AllocaterInteractor>();
    ASSERT_EQ(area->allocater.Get(), sink);
    ProductContainer* player = AddBody("Player", {a, a});
    auto* body = player->GetGameObject().AddComponent<platform::BoxCollider>();
    ProductContainer* crate = AddBody("Crate", {a});
    // Takes back the tag that AddBody gives, so the interactor ignores this body although it
    // carries a wanted product.
    crate->GetGameObject().SetTag("Untagged");
    auto* crateBody = crate->GetGameObject().AddComponent<platform::BoxCollider>();

    area->OnTriggerEnter(*crateBody);
    area->OnTriggerEnter(*body);
    test.RunFor(0.45);
    EXPECT_EQ(player->ProductCount(), 1);
    // The first product went at 0.3 s and the pause ended at 0.6 s. At 0.75 s the second move, due
    // at 0.9 s, is still ahead.
    test.RunFor(0.3);
    // The second wait has begun; leaving now keeps the product.
    area->OnTriggerExit(*body);
    test.RunFor(1.0);
    EXPECT_EQ(player->ProductCount(), 1);
    EXPECT_EQ(crate->ProductCount(), 1) << "only the player is served";
    EXPECT_TRUE(sink->containersDict.empty());
}

// Activating a body twice must not leave two routines. They would deliver at about 0.3 and 0.4 s
// and show 2 products by 0.55 s. The capacity of 20 keeps a full stack from hiding a routine that
// still runs after the leave.
TEST_F(AllocationTest, EnteringAgainWithoutLeavingStillStopsEverythingOnLeave) {
    ProductAllocater* source = AddAllocater({.supply = true, .definitions = {a}});
    ProductContainer* player = AddBody("Player", {}, 20);
    source->Activate(&player->GetGameObject());
    test.RunFor(0.1);
    source->Activate(&player->GetGameObject());
    EXPECT_EQ(source->containersDict.size(), 1u);
    test.RunFor(0.45);
    EXPECT_EQ(player->ProductCount(), 1) << "one routine serves the player";
    source->Deactivate(&player->GetGameObject());
    const int left = player->ProductCount();
    test.RunFor(2.0);
    EXPECT_EQ(player->ProductCount(), left);
}

TEST_F(AllocationTest, AServedActorThatIsDestroyedTakesItsTransferWithIt) {
    ProductAllocater* output = AddAllocater({.supply = true, .stock = 3, .definitions = {a}});
    Give(Own(*output), *a);
    Give(Own(*output), *a);
    ProductContainer* customer = AddBody<DemanderActorBase>("Customer");
    output->Activate(&customer->GetGameObject());
    // Still inside the first wait, so no product has left the stock when the customer is
    // destroyed.
    test.RunFor(0.1);
    world.Destroy(&customer->GetGameObject());
    test.RunFor(1.0);
    EXPECT_EQ(Own(*output).ProductCount(), 2);

    ProductContainer* player = AddBody("Player");
    output->Activate(&player->GetGameObject());
    EXPECT_EQ(output->containersDict.size(), 1u) << "the dead entry is dropped";
    output->Deactivate(&player->GetGameObject());

    // Stopping an actor's routines ends a transfer that runs on it.
    ProductContainer* worker = AddBody<DemanderActorBase>("Worker");
    output->Activate(&worker->GetGameObject());
    // The transfer runs on the actor, so it ends here although the allocator was not told to stop.
    worker->GetComponent<ActorBase>()->StopAllRoutines();
    test.RunFor(1.0);
    EXPECT_EQ(worker->ProductCount(), 0);
}

// Each served body gets its own ring during Activate, in the order of serving. The first ring's
// template is 100 wide and the second ring measures 110.
TEST_F(AllocationTest, TwoBodiesServedAtOnceShowTwoRingsThatGoWhenTheyFill) {
    ProductAllocater* source = AddAllocater({.supply = true, .definitions = {a}, .rings = true});
    auto* rings = dynamic_cast<ProductProgressCanvas*>(source->productProgressCanvas.Get());
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->productImage->sprite, "AIcon");
    ProductContainer* player = AddBody("Player");
    ProductContainer* worker = AddBody<DemanderActorBase>("Worker");
    source->Activate(&player->GetGameObject());
    source->Activate(&worker->GetGameObject());
    ASSERT_EQ(rings->containersDict.size(), 2u);
    EXPECT_EQ(rings->containersDict[0].first.Get(), &player->GetGameObject());
    EXPECT_FLOAT_EQ(rings->containersDict[1].second->GetComponent<platform::RectTransform>()->Width(),
                    110.0f);
    // Half of the 0.3 s wait has passed, so the fill is near 0.5. The tolerance of 0.06 stands for
    // about 0.018 s of frame rounding.
    test.RunFor(0.15);
    EXPECT_NEAR(rings->containersDict[0].second->FillAmount(), 0.5f, 0.06f);
    // Leaving takes the ring of the one who left.
    source->Deactivate(&worker->GetGameObject());
    ASSERT_EQ(rings->containersDict.size(), 1u);
    test.RunFor(0.2);
    EXPECT_TRUE(rings->containersDict.empty());
    EXPECT_EQ(player->ProductCount(), 1);
}

TEST_F(AllocationTest, ASourceWithoutDefinitionsIdles) {
    ProductAllocater* source = AddAllocater({.supply = true, .rings = true});
    ProductContainer* player = AddBody("Player");
    source->Activate(&player->GetGameObject());
    test.RunFor(1.0);
    EXPECT_EQ(player->ProductCount(), 0);
    EXPECT_EQ(source->containersDict.size(), 1u);
}

// Activate adds no entry for a body without a container, and neither a Deactivate for a body that
// was not served nor a null body changes anything.
TEST_F(AllocationTest, BodiesWithoutAContainerAreIgnored) {
    ProductAllocater* source = AddAllocater({.supply = true, .definitions = {a}});
    GameObject* bare = world.CreateObject("Bare");
    source->Activate(bare);
    source->Deactivate(bare);
    source->Activate(nullptr);
    EXPECT_TRUE(source->containersDict.empty());
}

}  // namespace
