/*
 * Checks how Instantiate turns a template or a live object into a new object in the world. The
 * fixture builds a template whose Machine refers to parts inside the template and to one object
 * outside it; the tests then copy it and look at where the references lead, which values came
 * along and when hooks ran. Copying goes through the fields listed in RegisterType, so those lists
 * decide what a copy keeps. Later tests cover activity, pose, copying by component and a component
 * that cannot be made.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/hook_spy.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::Journal;
using testing::TestWorld;

// Not a component, yet it holds a reference, so it must be registered too for the copy to redirect
// sockets inside the vector.
struct Connection {
    Ref<Transform> socket;
    int slots = 0;
};

// A machine with inner references of every shape a template holds.
class Machine : public Component {
public:
    Ref<GameObject> exit;
    Ref<Transform> ropeEnd;
    Ref<Machine> self;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> wheels;
    std::vector<Connection> connections;
    int capacity = 3;
    std::string title = "rig";
    int runtimeOnly = 0;  // not registered: a copy starts from the default

    // A new field has to be added here to be copied. runtimeOnly is left out, so 42 on the
    // template becomes 0 in the copy.
    static void RegisterType() {
        Register<Connection>("Connection")
            .Field("socket", &Connection::socket)
            .Field("slots", &Connection::slots);
        Register<Machine>("Machine", "Oilport.Machine")
            .Field("exit", &Machine::exit)
            .Field("ropeEnd", &Machine::ropeEnd)
            .Field("self", &Machine::self)
            .Field("outside", &Machine::outside)
            .Field("wheels", &Machine::wheels)
            .Field("connections", &Machine::connections)
            .Field("capacity", &Machine::capacity)
            .PrivateField("title", &Machine::title);
    }
};

struct InstantiateFixture : ::testing::Test {
    TestWorld test;
    // Owned by the fixture, not by the world. It is declared after test and so is destroyed before
    // it.
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Driller");
    GameObject* sceneObject = nullptr;
    Machine* machine = nullptr;

    void SetUp() override {
        // Runs before each test, so registering the same types repeatedly has to work.
        Machine::RegisterType();
        testing::HookSpy::RegisterType();
        sceneObject = test.GetWorld().CreateObject("Tank");
        GameObject* exit = templ->CreateChild("Exit");
        // Two levels deep, so that redirecting has to reach beyond direct children. Exit is child
        // 0 and the path to this one is "Rope/End".
        GameObject* rope = templ->CreateChild("Rope")->CreateChild("End");
        machine = templ->AddComponent<Machine>();
        machine->exit = exit;
        machine->ropeEnd = &rope->GetTransform();
        machine->self = machine;
        machine->outside = sceneObject;
        machine->wheels = {&exit->GetTransform(), &rope->GetTransform()};
        // The first socket lies inside the template and must move to the copy; the second lies
        // outside and must stay.
        machine->connections = {{&rope->GetTransform(), 2}, {&sceneObject->GetTransform(), 5}};
        // These values differ from the defaults 3, "rig" and 0, so a field that was not copied
        // shows.
        machine->capacity = 9;
        machine->title = "big rig";
        machine->runtimeOnly = 42;
    }
};

TEST_F(InstantiateFixture, InnerReferencesPointIntoTheCopyAndOuterOnesStay) {
    GameObject* copy = test.GetWorld().Instantiate(*templ);
    auto* cloned = copy->GetComponent<Machine>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->exit.Get(), copy->GetChild(0));
    EXPECT_EQ(cloned->ropeEnd.Get(), &copy->FindChild("Rope/End")->GetTransform());
    EXPECT_EQ(cloned->self.Get(), cloned);
    EXPECT_EQ(cloned->outside.Get(), sceneObject);
    ASSERT_EQ(cloned->wheels.size(), 2u);
    EXPECT_EQ(cloned->wheels[0].Get(), &copy->GetChild(0)->GetTransform());
    ASSERT_EQ(cloned->connections.size(), 2u);
    EXPECT_EQ(cloned->connections[0].socket.Get(), &copy->FindChild("Rope/End")->GetTransform());
    EXPECT_EQ(cloned->connections[0].slots, 2);
    EXPECT_EQ(cloned->connections[1].socket.Get(), &sceneObject->GetTransform());
    EXPECT_EQ(cloned->capacity, 9);
    EXPECT_EQ(cloned->title, "big rig") << "authored private fields are copied too";
    EXPECT_EQ(cloned->runtimeOnly, 0);
    // The template itself is untouched.
    EXPECT_EQ(machine->exit.Get(), templ->GetChild(0));
}

TEST_F(InstantiateFixture, TemplatesRunNoHooksAndStayOutOfLookups) {
    // The label can be set after adding, because hooks do not run on a template; the copy takes it
    // over and journals under "template".
    templ->AddComponent<testing::HookSpy>()->label = "template";
    test.RunFrames(2);
    EXPECT_TRUE(Journal().entries.empty());
    // Passing true includes inactive objects, and the template's Machine is still not found.
    EXPECT_EQ(test.GetWorld().FindObjectOfType<Machine>(true), nullptr);
    EXPECT_EQ(test.GetWorld().Find("Driller"), nullptr);
    test.GetWorld().Instantiate(*templ);
    // No frame follows the copy, so first-enable is not in the list yet.
    EXPECT_EQ(Journal().entries, (std::vector<std::string>{"template.Create", "template.Enable"}));
}

TEST_F(InstantiateFixture, TheCopyIsActiveExactlyWhenTheTemplateRootIs) {
    templ->GetChild(0)->SetActive(false);
    GameObject* active = test.GetWorld().Instantiate(*templ);
    EXPECT_TRUE(active->ActiveInHierarchy());
    // The child's own switch is copied: it stays off under an active root.
    EXPECT_FALSE(active->GetChild(0)->ActiveInHierarchy());
    templ->SetActive(false);
    GameObject* inactive = test.GetWorld().Instantiate(*templ);
    EXPECT_FALSE(inactive->ActiveSelf());
}

TEST_F(InstantiateFixture, UnderAParentTheCopyKeepsTheTemplatesLocalPose) {
    templ->GetTransform().SetLocalPosition({1, 2, 3});
    sceneObject->GetTransform().SetPosition({10, 0, 0});
    GameObject* copy = test.GetWorld().Instantiate(*templ, &sceneObject->GetTransform());
    EXPECT_EQ(copy->Parent(), sceneObject);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // Parent at (10, 0, 0) plus local (1, 2, 3) gives (11, 2, 3).
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(11, 2, 3));
}

// Reads its own pose when created: a placed copy must already be in place.
class PoseReader : public Component {
public:
    // Fills all three parts with -1, a value the test's pose does not have, so a hook that never
    // ran is noticed.
    glm::vec3 seen{-1};
    void OnCreate() override { seen = GetTransform().Position(); }
};

TEST_F(InstantiateFixture, AtAWorldPoseTheCreationHooksSeeThePose) {
    templ->AddComponent<PoseReader>();
    // glm takes w first, so this rotation is the identity. PoseReader is not registered, yet the
    // copy gets one, since it can be made without arguments.
    GameObject* copy = test.GetWorld().Instantiate(*templ, {5, 0, -2}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponent<PoseReader>()->seen, glm::vec3(5, 0, -2));
}

TEST_F(InstantiateFixture, InstantiatingAComponentReturnsTheMatchingComponentOfTheCopy) {
    Machine* second = templ->AddComponent<Machine>();
    Machine* copy = test.GetWorld().Instantiate(*second);
    ASSERT_NE(copy, nullptr);
    // SetUp already added one Machine, so the second is at index 1, and the call must return that
    // one and not the first match.
    EXPECT_EQ(copy, copy->GetGameObject().GetComponents<Machine>()[1]);
}

// Needs an argument, so the engine has no way to make a copy of it.
class Unmakeable : public Component {
public:
    explicit Unmakeable(int value) : mValue(value) {}

private:
    int mValue;
};

// The template holds Unmakeable at index 0 and Machine at index 1, but the copy has Machine alone.
// Looking up the result by the old index would miss it.
TEST_F(InstantiateFixture, AComponentTheCopyCannotMakeIsReportedAndDoesNotShiftTheOthers) {
    auto templ2 = GameObject::CreateTemplate("Crate");
    templ2->AddComponent<Unmakeable>(1);
    Machine* original = templ2->AddComponent<Machine>();
    Machine* copy = test.GetWorld().Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->GetGameObject().Components().size(), 1u);
    EXPECT_TRUE(test.LogContains("cannot copy component"));
}

TEST_F(InstantiateFixture, ALiveObjectIsCopiedWithItsCurrentState) {
    GameObject* live = test.GetWorld().Instantiate(*templ);
    live->GetComponent<Machine>()->capacity = 77;
    live->SetName("Ring");
    // Passing the original's parent puts the twin beside it.
    GameObject* twin = test.GetWorld().Instantiate(*live, live->GetTransform().Parent());
    EXPECT_EQ(twin->GetComponent<Machine>()->capacity, 77);
    // References within a live object are redirected as they are for a template: self leads to the
    // twin, not to live.
    EXPECT_EQ(twin->GetComponent<Machine>()->self.Get(), twin->GetComponent<Machine>());
    EXPECT_EQ(twin->Name(), "Ring");
}

}  // namespace
}  // namespace platform
