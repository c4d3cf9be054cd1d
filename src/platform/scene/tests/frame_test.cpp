/*
 * Runs a world frame by frame through TestWorld and checks what happens when: the order of phases,
 * the clock, timed destroys, scene changes, handles, and what a process keeps or forgets. Small
 * probe components write strings into a vector held by the test, which then compares the whole
 * list, so a wrong order fails as surely as a missing call. Some tests run one frame first, so
 * that start-up does not mix with what they measure. The store tests call DiscardUncommitted to
 * tell committed writes from pending ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Notes the phase every hook and wait runs in.
class PhaseProbe : public Component {
public:
    // Must be set before the first frame runs, because Note dereferences it without a check.
    std::vector<std::string>* out = nullptr;
    void Note(const char* what) { out->push_back(what); }
    void OnFirstEnable() override {
        Note("first-enable");
        StartRoutine(WaitsCR());
    }
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    Routine WaitsCR() {
        // The routine starts in first-enable, ahead of the first physics phase, so this wait ends
        // within the same frame. NextFrame then carries it into frame two, where it resumes after
        // the update hooks but before the late ones, and EndOfFrame ends after that frame's late
        // update.
        co_await wait::PhysicsStep{};
        Note("after-physics");
        co_await wait::NextFrame{};
        Note("routine");
        co_await wait::EndOfFrame{};
        Note("end-of-frame");
    }
};

TEST(Frame, PhasesRunInTheDocumentedOrder) {
    TestWorld test;
    std::vector<std::string> order;
    // Assigning out after AddComponent is early enough, since the first hook that uses it is
    // first-enable, which waits for a frame.
    test.GetWorld().CreateObject("Probe")->AddComponent<PhaseProbe>()->out = &order;
    test.GetWorld().MainThread().Post([&] { order.push_back("main-thread"); });
    test.SetFrameSeconds(0.02);  // one physics step per frame
    test.RunFrames(2);
    // Frame one ends at the first "late"; the five entries after it are frame two.
    EXPECT_EQ(order,
              (std::vector<std::string>{"main-thread", "first-enable", "physics", "after-physics", "update",
                                        "late", "physics", "update", "routine", "late", "end-of-frame"}));
}

TEST(Frame, PhysicsStepsAreFixedAndFollowScaledTime) {
    struct Case {
        float timeScale;
        double frameSeconds;
        int frames;
        size_t steps;
    };
    // Sixty frames of 1/60 s make one second, and 50 steps in it mean a fixed step of 0.02 s. At
    // half scale the same frames hold 0.5 s and 25 steps, at scale zero none. The last row puts a
    // whole second into one frame, where the expected count is the per-frame cap.
    const Case cases[] = {{1.0f, 1.0 / 60, 60, 50},
                          {0.5f, 1.0 / 60, 60, 25},
                          {0.0f, 1.0 / 60, 60, 0},
                          {1.0f, 1.0, 1, static_cast<size_t>(World::kMaxPhysicsStepsPerFrame)}};
    for (const Case& c : cases) {
        TestWorld test;
        std::vector<std::string> order;
        auto* probe = test.GetWorld().CreateObject("Probe")->AddComponent<PhaseProbe>();
        probe->out = &order;
        // Gets start-up over at normal scale, so that after the clear the list holds only frames
        // run with the case's own scale and length.
        test.RunFrames(1);
        order.clear();
        test.GetWorld().GetClock().SetTimeScale(c.timeScale);
        test.SetFrameSeconds(c.frameSeconds);
        test.RunFrames(c.frames);
        // Whole strings are compared, so "after-physics" is not counted as a step.
        EXPECT_EQ(static_cast<size_t>(std::count(order.begin(), order.end(), "physics")), c.steps)
            << c.timeScale << " " << c.frameSeconds;
    }
}

TEST(Frame, TimeScaleSetDuringAFrameAppliesFromTheNextFrame) {
    TestWorld test;
    test.RunFrames(1);
    test.GetWorld().GetClock().SetTimeScale(0.25f);
    // The frame already run keeps its delta; the new scale shows only after the next RunFrames.
    EXPECT_DOUBLE_EQ(test.GetWorld().GetClock().DeltaTime(), 1.0 / 60);
    test.RunFrames(1);
    EXPECT_DOUBLE_EQ(test.GetWorld().GetClock().DeltaTime(), 0.25 / 60);
    EXPECT_DOUBLE_EQ(test.GetWorld().GetClock().UnscaledDeltaTime(), 1.0 / 60);
    // 1/60 from the first frame plus 0.25/60 from the scaled one.
    EXPECT_DOUBLE_EQ(test.GetWorld().GetClock().Time(), 1.25 / 60);
}

class KeyReader : public Component {
public:
    int presses = 0;
    void OnUpdate() override {
        if (GetWorld()->GetKeyboard().GetKeyDown("Space"))
            ++presses;
    }
};

TEST(Frame, AKeyIsDownForExactlyOneFrame) {
    TestWorld test;
    auto* reader = test.GetWorld().CreateObject("Hud")->AddComponent<KeyReader>();
    test.RunFrames(1);
    test.PressKey("Space");
    test.RunFrames(1);
    EXPECT_EQ(reader->presses, 1);
    // Nothing new is pressed, so a count above 1 here would mean that the press was reported again
    // in a later frame.
    test.RunFrames(3);
    EXPECT_EQ(reader->presses, 1);
}

TEST(Frame, TimedDestroysCountScaledSeconds) {
    TestWorld test;
    GameObject* camera = test.GetWorld().CreateObject("Camera");
    const Ref<GameObject> handle(camera);
    test.GetWorld().Destroy(camera, 0.5);
    // 29 frames are 29/60 s, about 0.483 and still short of 0.5; the 30th frame reaches it.
    test.RunFrames(29);
    EXPECT_TRUE(handle.Alive());
    test.RunFrames(1);
    EXPECT_FALSE(handle.Alive());
}

TEST(Frame, UnloadingTheSceneKeepsPersistentRootsAndProcessState) {
    TestWorld test;
    GameObject* core = test.GetWorld().CreateObject("Core");
    test.GetWorld().DontDestroyOnLoad(core);
    const Ref<GameObject> level(test.GetWorld().CreateObject("Level"));
    test.RunFrames(10);
    // Works inside the call: level is checked as dead with no frame run in between.
    test.GetWorld().UnloadScene();
    EXPECT_FALSE(level.Alive());
    EXPECT_EQ(test.GetWorld().Roots().size(), 1u);
    EXPECT_NEAR(test.GetWorld().GetClock().Time(), 10.0 / 60, 1e-9) << "the game clock goes on";
}

// Writes its object's name into a shared journal when created and destroyed.
class Journaled : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnCreate() override {
        // On an active object OnCreate runs inside AddComponent, before the caller can assign
        // journal, so null has to be tolerated.
        if (journal)
            journal->push_back("create " + GetGameObject().Name());
    }
    void OnDestroy() override {
        if (journal)
            journal->push_back("destroy " + GetGameObject().Name());
    }
};

TEST(Frame, AnActionBetweenTheScenesRunsAfterTheOldOneIsGoneAndBeforeTheNewOneIsBuilt) {
    TestWorld test;
    World& world = test.GetWorld();
    std::vector<std::string> journal;
    for (const char* name : {"first", "second"}) {
        // name is captured by value because the builder runs after the loop has moved on.
        world.Scenes().Register(name, [&journal, name](World& into) {
            GameObject* root = into.CreateObject(name);
            // Switched off while the journal is assigned, so OnCreate waits for SetActive(true)
            // and finds the pointer set.
            root->SetActive(false);
            root->AddComponent<Journaled>()->journal = &journal;
            root->SetActive(true);
            return true;
        });
    }
    ASSERT_TRUE(world.Scenes().Load("first"));
    // Only queues the change. The next frame destroys the first scene, runs the action, then calls
    // the second builder.
    const SceneLoad load = world.Scenes().LoadAsync("second", [&journal] { journal.push_back("between"); });
    EXPECT_FALSE(load.IsDone());
    test.RunFrames(1);
    EXPECT_TRUE(load.Succeeded());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"create first", "destroy first", "between", "create second"}));

    // No builder has this name, so the load ends as done but failed; the action does not run and
    // the second scene is not torn down.
    const SceneLoad unknown = world.Scenes().LoadAsync("third", [&journal] { journal.push_back("never"); });
    test.RunFrames(2);
    EXPECT_TRUE(unknown.IsDone());
    EXPECT_FALSE(unknown.Succeeded());
    EXPECT_EQ(journal.back(), "create second") << "an unknown scene changes nothing";
}

TEST(Handles, ReadAsNoneAfterTheirTargetIsGoneAndAreNeverReused) {
    TestWorld test;
    GameObject* first = test.GetWorld().CreateObject("First");
    const Ref<GameObject> dead(first);
    // A component's handle dies with the object that owns it, without being destroyed by name.
    const Ref<Transform> deadTransform(&first->GetTransform());
    test.GetWorld().Destroy(first);
    test.RunFrames(1);
    GameObject* second = test.GetWorld().CreateObject("Second");
    EXPECT_FALSE(dead);
    EXPECT_EQ(dead.Get(), nullptr);
    EXPECT_EQ(deadTransform.Get(), nullptr);
    EXPECT_FALSE(dead == Ref<GameObject>(second)) << "a new object in the same slot is another object";
}

TEST(Handles, SurviveTheProcessThatIssuedThem) {
    Ref<GameObject> kept;
    {
        TestWorld first;
        kept = first.GetWorld().CreateObject("Popup");
        EXPECT_TRUE(kept.Alive());
    }
    TestWorld second;
    // Asked while another world is running, so the handle must not be matched against that world's
    // objects.
    EXPECT_FALSE(kept.Alive());
}

TEST(HandlesDeathTest, DereferencingADeadOneStopsTheProgramNamingTheClassInEveryBuild) {
    // In this style GoogleTest starts the test program anew for each death check and runs the test
    // again up to that check, so the steps before it must be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestWorld test;
    GameObject* crate = test.GetWorld().CreateObject("Crate");
    const Ref<GameObject> object(crate);
    const Ref<Transform> transform(&crate->GetTransform());
    EXPECT_EQ(object->Name(), "Crate");
    test.GetWorld().Destroy(crate);
    test.RunFrames(1);
    ASSERT_EQ(object.Get(), nullptr) << "code that may meet a destroyed target asks Get()";
    // The text is a regular expression, hence the escaped parentheses; the handle's numbers may
    // differ, so any digits match.
    EXPECT_DEATH(static_cast<void>(object->Name()),
                 "dereferenced a dead Ref<platform::GameObject> \\(handle [0-9]+:[0-9]+\\)");
    // Goes through operator*, where the check before went through operator->.
    EXPECT_DEATH(static_cast<void>((*transform).Position()), "dereferenced a dead Ref<platform::Transform>");
}

TEST(Process, StaticsAndGeneratorsStartOverInANewProcessOverTheSameStore) {
    // Declared outside both worlds, so it outlives the first process and is handed to the second.
    MemoryStore store;
    struct ZoneHistory {
        std::vector<int> zones;
    };
    uint64_t firstDraw = 0;
    {
        TestWorld first(store, 7);
        first.GetProcess().Statics<ZoneHistory>().zones.push_back(3);
        firstDraw = first.GetProcess().GetRandom().NextU64();
        first.Store().SetInt("money", 1400);
        // Finishing a frame commits the store's batch, so the 1400 is kept when the first process
        // ends.
        first.RunFrames(1);
    }
    TestWorld second(store, 7);
    EXPECT_TRUE(second.GetProcess().Statics<ZoneHistory>().zones.empty());
    // Both processes were built with 7, so their first draws are equal.
    EXPECT_EQ(second.GetProcess().GetRandom().NextU64(), firstDraw);
    EXPECT_EQ(second.Store().GetInt("money"), 1400);
    EXPECT_EQ(second.GetWorld().GetClock().Time(), 0.0);
}

TEST(Process, EachTypeHasItsOwnStaticsMadeOnceHoweverManyTypesCome) {
    TestWorld test;
    Process& process = test.GetProcess();
    struct Tally {
        int count = 0;
    };
    struct Names {
        std::vector<std::string> names;
    };
    process.Statics<Tally>().count = 4;
    process.Statics<Names>().names.push_back("yard");
    EXPECT_EQ(&process.Statics<Tally>(), &process.Statics<Tally>());
    EXPECT_EQ(process.Statics<Tally>().count, 4);
    EXPECT_EQ(process.Statics<Names>().names, std::vector<std::string>{"yard"});
    // Pointers to unrelated types cannot be compared directly, hence the casts to void*.
    EXPECT_NE(static_cast<void*>(&process.Statics<Tally>()), static_cast<void*>(&process.Statics<Names>()));
}

TEST(Process, EveryFrameAndNotificationEndsAStoreBatch) {
    MemoryStore store;
    TestWorld test(store);
    store.SetInt("money", 500);
    store.DiscardUncommitted();
    EXPECT_FALSE(store.HasKey("money")) << "a kill before the frame ends loses the frame";
    store.SetInt("money", 600);
    test.RunFrames(1);
    store.SetInt("money", 700);
    test.GetWorld().NotifyFocus(false);
    store.SetInt("money", 800);
    store.DiscardUncommitted();
    // 600 was committed by the frame and 700 by the focus notification; 800 came after both and
    // was discarded.
    EXPECT_EQ(store.GetInt("money"), 700);
}

// Writes one key from each part of the frame that runs after the update.
class LateWriter : public Component {
public:
    void OnFirstEnable() override { StartRoutine(AtTheEndCR()); }
    void OnLateUpdate() override { Write("late-update"); }
    void OnDestroy() override { Write("timed-destroy"); }
    Routine AtTheEndCR() {
        co_await wait::EndOfFrame{};
        Write("end-of-frame");
    }
    void Write(const char* key) { GetProcess()->Prefs().SetInt(key, 1); }
};

TEST(Process, WritesFromLateUpdateEndOfFrameAndTimedDestroysAreCommittedWithTheirFrame) {
    MemoryStore store;
    TestWorld test(store);
    GameObject* writer = test.GetWorld().CreateObject("Writer");
    const Ref<GameObject> handle(writer);
    writer->AddComponent<LateWriter>();
    // A delay of exactly one frame's length makes the destroy fall due in the frame where the
    // other two writes happen.
    test.GetWorld().Destroy(writer, test.FrameSeconds());
    test.RunFrames(1);
    ASSERT_FALSE(handle) << "the timed destroy falls in the first frame";
    // Drops whatever the frame left pending, so a key found below must have been committed by that
    // frame.
    store.DiscardUncommitted();
    for (const char* key : {"late-update", "end-of-frame", "timed-destroy"})
        EXPECT_TRUE(store.HasKey(key)) << key << " was left for a later frame to commit";
}

}  // namespace
}  // namespace platform
