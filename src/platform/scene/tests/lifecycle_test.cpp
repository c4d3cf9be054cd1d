/*
 * Checks when component hooks run, mostly by comparing the entries HookSpy leaves in the shared
 * journal. Creation and enable run inside the call that adds, instantiates or activates, while
 * first-enable waits for the start pass of a frame. Destroy only marks an object, and a later
 * flush within a frame removes it. Tests that care about later behaviour run a frame and clear the
 * journal first, so the remaining entries belong to the step under test.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/hook_spy.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::HookSpy;
using testing::Journal;
using testing::TestWorld;

// The label goes in through the constructor because Create and Enable are journaled inside
// AddComponent; set afterwards, it would come too late for them.
HookSpy* Spy(GameObject& object, std::string label) {
    return object.AddComponent<HookSpy>(std::move(label));
}

// Reads what another component registered in its creation hook, from its own first-enable hook.
struct Registry {
    Component* registered = nullptr;
};
class Registrant : public Component {
public:
    void OnCreate() override { Process::Current()->Statics<Registry>().registered = this; }
};
class Reader : public Component {
public:
    Component* seen = nullptr;
    int setUpValue = 0;
    // Differs from both 0, the default of setUpValue, and 7, the value a test sets, so "never
    // started" and "started too early" can be told apart.
    int valueAtStart = -1;
    void OnFirstEnable() override {
        seen = Process::Current()->Statics<Registry>().registered;
        valueAtStart = setUpValue;
    }
};

TEST(Lifecycle, CreationAndEnableRunInsideTheCallFirstEnableWaitsForTheStartPass) {
    TestWorld test;
    GameObject* object = test.GetWorld().CreateObject("A");
    Spy(*object, "a");
    EXPECT_EQ(Journal().entries, (std::vector<std::string>{"a.Create", "a.Enable"}));
    // One frame adds first-enable, update and late update, so a component gets its first update in
    // the frame it starts in.
    test.RunFrames(1);
    EXPECT_EQ(Journal().entries, (std::vector<std::string>{"a.Create", "a.Enable", "a.FirstEnable",
                                                           "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, EveryCreationHookOfAHierarchyRunsBeforeAnyFirstEnable) {
    TestWorld test;
    auto templ = GameObject::CreateTemplate("Root");
    // The reader sits on the root and the registrant below it. If each object ran all its hooks
    // before its children were created, seen would stay null.
    templ->AddComponent<Reader>();
    templ->CreateChild("Child")->AddComponent<Registrant>();
    GameObject* copy = test.GetWorld().Instantiate(*templ);
    test.RunFrames(1);
    auto* reader = copy->GetComponent<Reader>();
    EXPECT_EQ(reader->seen, copy->GetChild(0)->GetComponent<Registrant>());
}

TEST(Lifecycle, SetUpRightAfterInstantiatingIsSeenByFirstEnable) {
    TestWorld test;
    auto templ = GameObject::CreateTemplate("Machine");
    templ->AddComponent<Reader>();
    GameObject* copy = test.GetWorld().Instantiate(*templ);
    // Instantiate has returned but no frame has run, so the value is in place before OnFirstEnable
    // copies it into valueAtStart.
    copy->GetComponent<Reader>()->setUpValue = 7;
    test.RunFrames(1);
    EXPECT_EQ(copy->GetComponent<Reader>()->valueAtStart, 7);
}

TEST(Lifecycle, AComponentSwitchedOffBeforeItsStartPassStartsWhenSwitchedOnAgain) {
    TestWorld test;
    GameObject* object = test.GetWorld().CreateObject("A");
    HookSpy* spy = Spy(*object, "a");
    spy->SetEnabled(false);
    // Three frames pass while it is off; the start is kept waiting, neither run nor lost.
    test.RunFrames(3);
    EXPECT_EQ(Journal().Count("a.FirstEnable"), 0u);
    spy->SetEnabled(true);
    EXPECT_EQ(Journal().Count("a.FirstEnable"), 0u) << "never inside the enabling call";
    test.RunFrames(1);
    EXPECT_EQ(Journal().Count("a.FirstEnable"), 1u);
}

TEST(Lifecycle, InactiveObjectsAreCreatedAtFirstActivationAndStartInTheNextPass) {
    TestWorld test;
    auto templ = GameObject::CreateTemplate("Site");
    templ->SetActive(false);
    templ->AddComponent<HookSpy>()->label = "site";
    // The template's root is inactive, so the copy is made without any hook, not even Create.
    GameObject* copy = test.GetWorld().Instantiate(*templ);
    test.RunFrames(2);
    EXPECT_TRUE(Journal().entries.empty());
    // Methods may be called before creation: the component is usable.
    EXPECT_FALSE(copy->GetComponent<HookSpy>()->Started());
    copy->SetActive(true);
    EXPECT_EQ(Journal().entries, (std::vector<std::string>{"site.Create", "site.Enable"}));
    test.RunFrames(1);
    EXPECT_EQ(Journal().Count("site.FirstEnable"), 1u);
}

TEST(Lifecycle, AComponentDestroyedBeforeItsStartPassNeverStarts) {
    TestWorld test;
    GameObject* object = test.GetWorld().CreateObject("Driller");
    Spy(*object, "d");
    test.GetWorld().Destroy(object);
    test.RunFrames(1);
    // Create and Enable still get their matching Disable and Destroy; only first-enable and the
    // updates are missing.
    EXPECT_EQ(Journal().entries,
              (std::vector<std::string>{"d.Create", "d.Enable", "d.Disable", "d.Destroy"}));
}

// Builds a child from its first-enable hook; the child must start in the same pass.
class Builder : public Component {
public:
    // Counts from 0 at the root up to 3, where building stops, so four objects start in one frame.
    int depth = 0;
    void OnFirstEnable() override {
        testing::Journal().entries.push_back("built." + std::to_string(depth));
        if (depth >= 3)
            return;
        GameObject* child = GetGameObject().CreateChild("Level");
        // Setting depth after AddComponent works because the child's first-enable runs later in
        // the pass, not inside this call.
        child->AddComponent<Builder>()->depth = depth + 1;
    }
};

TEST(Lifecycle, TheStartPassDrainsWorkThatItCreates) {
    TestWorld test;
    test.GetWorld().CreateObject("Root")->AddComponent<Builder>();
    test.RunFrames(1);
    EXPECT_EQ(Journal().entries, (std::vector<std::string>{"built.0", "built.1", "built.2", "built.3"}));
}

TEST(Lifecycle, DeactivatingDisablesTheSubtreeAndActivatingEnablesItWithoutRestarting) {
    TestWorld test;
    GameObject* parent = test.GetWorld().CreateObject("Parent");
    GameObject* child = parent->CreateChild("Child");
    Spy(*parent, "p");
    Spy(*child, "c");
    test.RunFrames(1);
    // Drops the start-up entries, so any FirstEnable counted at the end would be a second start.
    Journal().Clear();
    parent->SetActive(false);
    // Deactivation goes parent first, unlike destruction, which disables the child first.
    EXPECT_EQ(Journal().entries, (std::vector<std::string>{"p.Disable", "c.Disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Only the parent's switch was turned; the child's own switch stays on, which is why
    // activating the parent alone brings it back.
    EXPECT_TRUE(child->ActiveSelf());
    test.RunFrames(2);
    EXPECT_EQ(Journal().entries.size(), 2u) << "no updates while inactive";
    parent->SetActive(true);
    test.RunFrames(1);
    EXPECT_EQ(Journal().Count("p.FirstEnable") + Journal().Count("c.FirstEnable"), 0u);
    EXPECT_EQ(Journal().Count("p.Enable"), 1u);
    EXPECT_EQ(Journal().Count("c.Update"), 1u);
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfThePhaseChildrenFirst) {
    TestWorld test;
    GameObject* parent = test.GetWorld().CreateObject("Parent");
    GameObject* child = parent->CreateChild("Child");
    Spy(*parent, "p");
    Spy(*child, "c");
    test.RunFrames(1);
    Journal().Clear();
    const Ref<GameObject> parentRef(parent);
    test.GetWorld().Destroy(parent);
    test.GetWorld().Destroy(parent);  // twice is harmless
    EXPECT_TRUE(parentRef.Alive()) << "usable until the flush";
    EXPECT_EQ(test.GetWorld().Find("Parent"), parent) << "still found until the flush";
    // The list below has no Update entry: an object destroyed between frames is flushed before the
    // next frame's update hooks.
    test.RunFrames(1);
    EXPECT_FALSE(parentRef.Alive());
    // Both objects are disabled before either is destroyed, so a Destroy hook runs when the whole
    // subtree is already disabled.
    EXPECT_EQ(Journal().entries,
              (std::vector<std::string>{"c.Disable", "p.Disable", "c.Destroy", "p.Destroy"}));
}

class Destroyer : public Component {
public:
    Ref<GameObject> victim;
    void OnUpdate() override { GetWorld()->Destroy(victim.Get()); }
};

TEST(Lifecycle, ComponentsOnObjectsAwaitingDestructionStillGetCallsUntilTheFlush) {
    TestWorld test;
    // Created before the victim, so that its update comes first and the victim is already marked
    // when its own turn comes.
    GameObject* killer = test.GetWorld().CreateObject("Killer");
    GameObject* victim = test.GetWorld().CreateObject("Victim");
    killer->AddComponent<Destroyer>()->victim = victim;
    Spy(*victim, "v");
    // A single frame is enough, and OnUpdate never asks for the victim after it is gone.
    test.RunFrames(1);
    EXPECT_EQ(Journal().Count("v.Update"), 1u) << "destroyed earlier in the same update phase, still updated";
    EXPECT_EQ(Journal().Count("v.LateUpdate"), 0u) << "gone at the flush after the update phase";
    EXPECT_EQ(Journal().Count("v.Destroy"), 1u);
}

class FocusListener : public Component {
public:
    // Needs a vector before the first notification, as both hooks write through it unchecked.
    std::vector<std::string>* out = nullptr;
    void OnAppFocus(bool focus) override { out->push_back(focus ? "focus" : "blur"); }
    void OnAppPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
};

TEST(Lifecycle, LeavingAndReturningNotifyInOrderAndOnlyActiveObjects) {
    TestWorld test;
    std::vector<std::string> heard;
    GameObject* active = test.GetWorld().CreateObject("Active");
    active->AddComponent<FocusListener>()->out = &heard;
    GameObject* hidden = test.GetWorld().CreateObject("Hidden");
    // Shares the same list, so a call to the hidden listener would show up as extra entries beside
    // the expected four.
    hidden->AddComponent<FocusListener>()->out = &heard;
    hidden->SetActive(false);
    test.LeaveApp();
    test.ReturnToApp();
    // Returning mirrors leaving: focus is lost before the pause and regained after the resume.
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

}  // namespace
}  // namespace platform
