/*
 * Plays whole visits to a cafe table in simulated time: walking in, sitting down, ordering, being
 * served, resting, and leaving past a shelf of caps. The fixture sets up the crew, the shelf and
 * the door, and each test adds the machine and tables it needs. Begin hands a customer to a table,
 * whose order brings a worker with coffee from the machine to the table's container. Customers are
 * held through Ref because they are destroyed at the end of the visit, and an emptied Ref is how
 * the tests see that one has left.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/coffee_shop.h"
#include "actors/customer_coffee_table_life_cycle.h"
#include "actors/demander_actor.h"
#include "actors_test_support.h"
#include "platform/ui/image.h"
#include "products/product_progress_canvas.h"

namespace {

using actors_test::ActorsTest;
using platform::GameObject;
using platform::Ref;
using products_test::Give;

/// A cafe with a crew dealing in coffee (A), a coffee machine, a shelf of caps (B) and one table.
struct CoffeeTableTest : ActorsTest {
    ActorManager* crew = nullptr;
    ProductAllocater* machine = nullptr;
    ProductAllocater* shelf = nullptr;
    CustomerCoffeeTableLifeCycle* table = nullptr;
    GameObject* door = nullptr;
    ProductProgressCanvas* bubble = nullptr;

    void SetUp() override {
        ActorsTest::SetUp();
        // Replaces the plain shop made by the base fixture. The helpers that build under `shop`
        // therefore build inside the cafe from here on, so this has to come before AddManager and
        // AddFacility.
        shop = world.CreateObject("Cafe");
        shop->SetActive(false);
        auto* cafe = shop->AddComponent<CoffeeShop>();
        shop->SetActive(true);
        door = world.CreateObject("Door", shop);
        Place(*door, {14, 0, 8});
        crew = AddManager({a});
        // The shelf has no demander and the crew deals only in A, so nobody refills the caps. Its
        // count changes only through what a test gives and what customers take, which lets the
        // tests count caps exactly.
        shelf = AddFacility("Shelf", {8, 0, 14}, {b}, 5, true, true);
        cafe->promotionShelf = shelf;
    }

    /// The crew's machine: endless, or a stock that starts empty.
    void AddMachine(bool endless = true) {
        // The endless machine has no container at all, so Stock may be used on it only after
        // AddMachine(false). That variant holds up to 3.
        machine = AddFacility("Machine", {-8, 0, 8}, {a}, endless ? 0 : 3, false, true);
    }

    /// The table with `menu`, its chair facing -z at (8, 0, 9) and its bubble.
    CustomerCoffeeTableLifeCycle* AddTable(std::vector<ProductDefinitionBase*> menu,
                                           const char* name = "Table", glm::vec3 position = {8, 0, 8}) {
        GameObject* object = world.CreateObject(name, shop);
        object->SetActive(false);
        Place(*object, position);
        GameObject* chair = object->CreateChild("Chair");
        Place(*chair, position + glm::vec3(0, 0, 1));
        chair->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        GameObject* walk = object->CreateChild("Walk");
        Place(*walk, position - glm::vec3(1.5f, 0, 0));
        GameObject* rings = object->CreateChild("Bubble");
        // The fixture remembers just one bubble, so after a second call it is the one of the newer
        // table.
        bubble = rings->AddComponent<ProductProgressCanvas>();
        bubble->productImage = rings->CreateChild("Icon")->AddComponent<platform::Image>();
        bubble->progressImage = rings->CreateChild("Ring")->AddComponent<platform::Image>();
        // The list filled here is the menu, yet it also says what the table accepts. After the
        // first frame it is found empty, and while an order is open it holds the ordered kind.
        auto* allocater = object->AddComponent<ProductAllocater>();
        for (ProductDefinitionBase* kind : menu)
            allocater->definitions.emplace_back(kind);
        // Room for a single product, so one delivery completes an order.
        object->AddComponent<CarryProductSequencer>()->capactiy = 1;
        object->AddComponent<ProductContainer>();
        object->AddComponent<ActorDemandJob>()->walkTransform = &walk->GetTransform();
        auto* life = object->AddComponent<CustomerCoffeeTableLifeCycle>();
        life->chairNode = &chair->GetTransform();
        life->promotionDefinition = b;
        life->productProgressCanvas = bubble;
        object->SetActive(true);
        return life;
    }

    Actor* AddCustomer(const std::string& name = "Customer") {
        GameObject* object = world.CreateObject(name, door);
        object->SetActive(false);
        Place(*object, {14, 0, 8});
        object->AddComponent<platform::NavMeshAgent>();
        object->AddComponent<platform::Animator>();
        object->AddComponent<DemanderActor>();
        auto* customer = object->AddComponent<Actor>();
        object->SetActive(true);
        return customer;
    }

    /// Whether the customer sits: its agent is off and it stands on the chair.
    bool Seated(const Actor* customer, const CustomerCoffeeTableLifeCycle& at) const {
        // Null, as for a customer already destroyed, counts as not seated. The agent must be off
        // as well, since a customer merely passing the chair would also meet the distance check.
        return customer && !customer->agent->Enabled() && Apart(*customer, at.chairNode->Position()) < 0.01f;
    }
    // Returns -1 when there is no customer or no container, which keeps that case apart from 0, an
    // empty hand.
    static int Held(const Actor* customer) {
        const auto* hand = customer ? customer->GetComponent<ProductContainer>() : nullptr;
        return hand ? hand->ProductCount() : -1;
    }
};

TEST_F(CoffeeTableTest, ASeatedCustomerOrdersTheOnlyProductOnTheMenuAndStaysUntilItIsBrought) {
    AddMachine(false);
    Hire(*crew);
    table = AddTable({a});
    test.RunFrames(1);
    EXPECT_TRUE(table->allocater->definitions.empty()) << "nothing accepted before an order";
    EXPECT_FALSE(bubble->GetGameObject().ActiveSelf());
    EXPECT_TRUE(table->IsRequesting());
    Ref<Actor> customer = AddCustomer();
    table->Begin(customer.Get());
    // The table stops asking within Begin itself, before any frame has run, so no second customer
    // can be sent to it in between.
    EXPECT_FALSE(table->IsRequesting());
    ASSERT_TRUE(test.RunUntil([&] { return Seated(customer.Get(), *table); }, 10.0));
    test.RunFrames(1);
    EXPECT_EQ(table->orderedProduct.Get(), a);
    EXPECT_TRUE(bubble->GetGameObject().ActiveSelf());
    EXPECT_EQ(bubble->productImage->sprite, "AIcon");
    // No coffee for five seconds: the worker sent finds none and the order is asked for again.
    test.RunFor(5.0);
    EXPECT_TRUE(Seated(customer.Get(), *table));
    EXPECT_EQ(table->container->ProductCount(), 0);
    Give(Stock(*machine), *a);
    ASSERT_TRUE(test.RunUntil([&] { return table->container->ProductCount() == 1; }, 20.0));
    EXPECT_TRUE(Seated(customer.Get(), *table));
    // The wait ends in the frame the coffee lands. One frame more lets the table react by closing
    // the order and hiding the bubble.
    test.RunFrames(1);
    EXPECT_TRUE(table->allocater->definitions.empty());
    EXPECT_FALSE(bubble->GetGameObject().ActiveSelf());
    // Brackets a rest of about two seconds: the customer still sits after 1.9 s and has got up
    // after a further 0.15 s.
    test.RunFor(1.9);
    EXPECT_TRUE(Seated(customer.Get(), *table)) << "a moment at the table";
    test.RunFor(0.15);
    EXPECT_EQ(table->container->ProductCount(), 0);
    EXPECT_TRUE(table->isAvailable);
    // The agent was off while the customer sat and has to be on again for it to walk away.
    EXPECT_TRUE(customer->agent->Enabled());
}

TEST_F(CoffeeTableTest, TheNextCustomerSitsWhileTheLastOneTakesExactlyOneCapAndLeaves) {
    AddMachine();
    Hire(*crew);
    table = AddTable({a});
    for (int i = 0; i < 3; ++i)
        Give(Stock(*shelf), *b);
    test.RunFrames(1);
    Ref<Actor> first = AddCustomer("First");
    table->Begin(first.Get());
    // The table becomes free when its customer gets up, not when that customer has left the shop.
    // This is what lets the two visits overlap.
    ASSERT_TRUE(test.RunUntil([&] { return table->isAvailable; }, 30.0));
    Ref<Actor> second = AddCustomer("Second");
    table->Begin(second.Get());
    ASSERT_TRUE(test.RunUntil([&] { return Seated(second.Get(), *table); }, 10.0));
    // Guards the test itself: if the first customer were already gone, the overlap would not be
    // tested.
    ASSERT_TRUE(first) << "still on the way out";
    ASSERT_TRUE(test.RunUntil([&] { return !first; }, 30.0));
    // Three caps were given, so two left over means that exactly one was taken.
    EXPECT_EQ(Stock(*shelf).ProductCount(), 2) << "one cap, not more";
}

TEST_F(CoffeeTableTest, AnEmptyShelfIsPassedByAfterAPause) {
    AddMachine();
    Hire(*crew);
    table = AddTable({a});
    test.RunFrames(1);
    Ref<Actor> customer = AddCustomer();
    table->Begin(customer.Get());
    ASSERT_TRUE(test.RunUntil([&] { return table->isAvailable; }, 30.0));
    // Its triggers after sitting: "Walk" to the shelf, "Idle" there, then "Walk" out.
    const auto& triggers = customer->animator->TriggerHistory();
    size_t seen = 0;
    // Finds the place just after the last "Sit"; 0 means the customer never sat. For Walk, Sit,
    // Walk, Idle, Walk it gives 2, so the arrival is entry 3, the leaving is entry 4, and the
    // history must have at least 5 entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].name == "Sit")
            seen = i + 1;
    }
    ASSERT_GT(seen, 0u);
    ASSERT_TRUE(test.RunUntil([&] { return triggers.size() >= seen + 3; }, 10.0));
    // These two refer to entries inside the history, so they are taken after the wait, when no
    // more frames run before they are read. Further growth could move the entries.
    const auto& arrived = triggers[seen + 1];
    const auto& leaving = triggers[seen + 2];
    ASSERT_EQ(arrived.name, "Idle");
    ASSERT_EQ(leaving.name, "Walk");
    // 0.2 s is 12 frames; the arrival's last frame and the new walk's first add one each.
    EXPECT_EQ(leaving.frame - arrived.frame, 14u);
    EXPECT_EQ(Held(customer.Get()), 0);
    ASSERT_TRUE(test.RunUntil([&] { return !customer; }, 10.0));
}

TEST_F(CoffeeTableTest, TwoLeavingCustomersAndOneCapBothLeave) {
    AddMachine();
    Hire(*crew);
    Hire(*crew);
    CustomerCoffeeTableLifeCycle* left = AddTable({a}, "Left", {8, 0, 8});
    CustomerCoffeeTableLifeCycle* right = AddTable({a}, "Right", {9, 0, 8});
    // One cap for two customers: whichever comes second finds the shelf empty. If it waited there
    // for a cap, the long wait below would run out.
    Give(Stock(*shelf), *b);
    test.RunFrames(1);
    Ref<Actor> one = AddCustomer("One");
    Ref<Actor> two = AddCustomer("Two");
    left->Begin(one.Get());
    right->Begin(two.Get());
    ASSERT_TRUE(test.RunUntil([&] { return !one && !two; }, 60.0));
    EXPECT_EQ(Stock(*shelf).ProductCount(), 0);
}

TEST_F(CoffeeTableTest, ACrewWithoutWorkersGetsOneAtTheFirstCustomer) {
    AddMachine();
    // The crew starts with no workers, just this template to make one from. It carries what a
    // delivery needs: a stack for one product, a container and an agent.
    GameObject* look = world.Assets().AddTemplate("Templates/Worker", GameObject::CreateTemplate("Worker"));
    look->AddComponent<CarryProductSequencer>()->capactiy = 1;
    look->AddComponent<ProductContainer>();
    look->AddComponent<platform::NavMeshAgent>();
    crew->employeeActorTemplate = look->AddComponent<Actor>();
    table = AddTable({a});
    test.RunFrames(1);
    // An empty crew that can still make a worker counts as able to serve, so the table asks for
    // customers.
    EXPECT_TRUE(table->IsRequesting());
    table->Begin(AddCustomer());
    // Checked with no frame in between, so the worker must be hired during the Begin call.
    ASSERT_EQ(crew->actors.size(), 1u);
    ASSERT_TRUE(test.RunUntil([&] { return table->container->ProductCount() == 1; }, 30.0));
}

TEST_F(CoffeeTableTest, ATableWithNothingToOrderOrNobodyToServeAsksForNoCustomer) {
    Hire(*crew);
    CustomerCoffeeTableLifeCycle* emptyMenu = AddTable({}, "EmptyMenu");
    test.RunFrames(1);
    EXPECT_FALSE(emptyMenu->IsRequesting());
    // The crew goes before the second table is created, so that table never has a manager to find.
    world.Destroy(&crew->GetGameObject());
    CustomerCoffeeTableLifeCycle* unserved = AddTable({a}, "Unserved");
    test.RunFrames(1);
    EXPECT_FALSE(unserved->IsRequesting());
    // Asked a second time on purpose: the answer stays the same, but the log below must hold the
    // warning just once.
    EXPECT_FALSE(unserved->IsRequesting());
    EXPECT_EQ(test.LogCount("[TARN] table 'Unserved' asks for no customers: its shop has no actor manager"),
              1u);
}

TEST_F(CoffeeTableTest, ACustomerGoneMidVisitFreesTheTable) {
    AddMachine(false);
    Hire(*crew);
    table = AddTable({a});
    test.RunFrames(1);
    Ref<Actor> customer = AddCustomer();
    table->Begin(customer.Get());
    ASSERT_TRUE(test.RunUntil([&] { return Seated(customer.Get(), *table); }, 10.0));
    // Gives the table time to open the order, so that the customer disappears with a request
    // pending.
    test.RunFor(0.5);
    ASSERT_EQ(table->allocater->definitions.size(), 1u);
    // B is not what was ordered. Putting it on the table shows that the clean-up empties the
    // container whatever it holds.
    Give(*table->container, *b);
    world.Destroy(&customer->GetGameObject());
    test.RunFor(1.5);
    EXPECT_TRUE(table->isAvailable);
    EXPECT_TRUE(table->allocater->definitions.empty());
    EXPECT_EQ(table->container->ProductCount(), 0);
    EXPECT_FALSE(bubble->GetGameObject().ActiveSelf());
}

}  // namespace
