/*
 * Exercises the animator in a small test world, using components that log each animation call as
 * name@frame. The expected frames follow from 60 frames a second: the fixture spends frame 1 on
 * start-up, a trigger set after it starts the clip in frame 2, and an event at t seconds lands in
 * frame 2 + 60t. The component types must be registered before a clip runs, since operations are
 * found through the registry.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Something in front of the component in memory, so that a base-class operation needs its pointer moved.
struct Tally {
    virtual ~Tally() = default;
    int readies = 0;
};

// Every call any arm saw, for cases where the arm itself does not survive.
std::vector<std::string>& AllCalls() {
    // Shared by all tests in the process, so a test that reads it has to clear it first.
    static std::vector<std::string> calls;
    return calls;
}

// Records which of its operations the animation called, and in which frame.
class ArmBase : public Component {
public:
    std::vector<std::string> calls;

    void Grab() { Mark("Grab"); }
    void Release() { Mark("Release"); }
    void Mark(const std::string& what) {
        // The frame is read at the moment of the call, which makes both order and timing part of
        // the compared text.
        calls.push_back(what + "@" + std::to_string(GetWorld()->GetClock().FrameCount()));
        AllCalls().push_back(calls.back());
    }
};

// Grab and Release are registered on the second base, so reaching them from an arm needs the
// pointer shifted past the first one.
class Arm final : public Tally, public ArmBase {
public:
    std::string ready = "yes";

    // Touches a counter in the first base and a string of the class itself; a wrongly adjusted
    // pointer would spoil the count or the logged "yes".
    void Ready() {
        ++readies;
        Mark("Ready:" + ready);
    }
    // Switches the arm's object off from inside an event.
    void Shutdown() {
        Mark("Shutdown");
        GetGameObject().SetActive(false);
    }
    // Destroys the object and rewrites the animator's tracks from inside an event.
    void Scrap() {
        Mark("Scrap");
        // The object is still used after this call, so the code relies on it staying usable until
        // the operation returns.
        GetWorld()->Destroy(&GetGameObject());
        GetComponent<Animator>()->tracks.clear();
        // Eight additions grow the component list while the animator is in the middle of a
        // dispatch, which a loop over the live list might not survive.
        for (int i = 0; i < 8; ++i)
            GetGameObject().AddComponent<ArmBase>();
    }
    // Asks for the next clip from inside an event.
    void Chain() {
        Mark("Chain");
        // Latched during dispatch, after this evaluation has handled its triggers, so it takes
        // effect one frame later.
        GetComponent<Animator>()->SetTrigger("Next");
    }
};

// Called again for each fixture and each case, so registering the same types repeatedly has to
// work.
void RegisterArm() {
    Register<ArmBase>("ArmBase", "Testing.ArmBase")
        .Operation("Grab", &ArmBase::Grab)
        .Operation("Release", &ArmBase::Release);
    Register<Arm>("Arm", "Testing.Arm")
        .Base<ArmBase>()
        .Operation("Ready", &Arm::Ready)
        .Operation("Shutdown", &Arm::Shutdown)
        .Operation("Scrap", &Arm::Scrap)
        .Operation("Chain", &Arm::Chain);
}

AnimationTrack Track(std::string trigger, std::string stopTrigger, float length, bool loop,
                     std::vector<AnimationEvent> events) {
    AnimationTrack track;
    // Built before the trigger is moved from on the next line. "Open" gives "OpenState", and an
    // empty trigger gives "State".
    track.state = trigger + "State";
    track.trigger = std::move(trigger);
    track.stopTrigger = std::move(stopTrigger);
    track.length = length;
    track.loop = loop;
    track.events = std::move(events);
    return track;
}

struct AnimatorFixture : ::testing::Test {
    TestWorld test;
    GameObject* object = nullptr;
    Arm* arm = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        RegisterAnimationTypes();
        RegisterArm();
        object = test.GetWorld().CreateObject("BarrelArm");
        arm = object->AddComponent<Arm>();
        animator = object->AddComponent<Animator>();
        test.RunFrames(1);  // frame 1: started
    }
};

TEST_F(AnimatorFixture, TriggersAreRecordedInOrderWithTheirFrameAndStayLatchedWithoutATrack) {
    animator->SetTrigger("Walk");
    test.RunFrames(2);
    animator->SetTrigger("Idle");
    // A second "Walk" while the first is still latched adds to history and count but not to the
    // latch, so the single reset further down clears it.
    animator->SetTrigger("Walk");
    test.RunFrames(5);
    const auto& history = animator->TriggerHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].name, "Walk");
    EXPECT_EQ(history[0].frame, 1u);
    EXPECT_EQ(history[1].name, "Idle");
    EXPECT_EQ(history[1].frame, 3u);
    EXPECT_EQ(history[2].frame, 3u);
    EXPECT_EQ(animator->TriggerCount("Walk"), 2u);
    EXPECT_EQ(animator->TriggerCount("Sit"), 0u);
    EXPECT_TRUE(animator->GetTrigger("Walk")) << "no track consumes it: it stays set as an asset keeps it";
    animator->ResetTrigger("Walk");
    animator->ResetTrigger("NeverSet");
    EXPECT_FALSE(animator->GetTrigger("Walk"));
    EXPECT_TRUE(animator->GetTrigger("Idle"));
    EXPECT_TRUE(test.GetLog().Lines().empty()) << "unknown names are no error";
}

TEST_F(AnimatorFixture, ParametersKeepWhatWasSetAndDefaultOtherwise) {
    animator->SetBool("Drill", true);
    animator->SetFloat("Speed", 1.0f);
    animator->SetInteger("Level", 3);
    animator->SetBool("Fueling", true);
    animator->SetBool("Fueling", false);
    EXPECT_TRUE(animator->GetBool("Drill"));
    EXPECT_FALSE(animator->GetBool("Fueling"));
    EXPECT_EQ(animator->GetFloat("Speed"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    EXPECT_FALSE(animator->GetBool("Speed")) << "each kind keeps its own names";
    EXPECT_EQ(animator->GetFloat("Missing"), 0.0f);
    EXPECT_EQ(animator->GetInteger("Missing"), 0);
}

TEST_F(AnimatorFixture, LayerWeightsStartAtOneForTheBaseLayerAndAreClamped) {
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    struct Case {
        int layer;
        float weight;
        float stored;
    };
    const Case cases[] = {
        {1, 1.0f, 1.0f}, {1, 0.25f, 0.25f}, {2, 1.5f, 1.0f}, {3, -2.0f, 0.0f}, {0, 0.5f, 0.5f}};
    // The cases run in order on one animator, so layer 1 ends at 0.25, the value that must survive
    // the refused calls below.
    for (const Case& c : cases) {
        animator->SetLayerWeight(c.layer, c.weight);
        EXPECT_EQ(animator->GetLayerWeight(c.layer), c.stored) << c.layer << " " << c.weight;
    }
    animator->SetLayerWeight(-1, 1.0f);
    animator->SetLayerWeight(Animator::kMaxLayers, 1.0f);
    animator->SetLayerWeight(1, std::nanf(""));
    EXPECT_EQ(animator->GetLayerWeight(1), 0.25f);
    // One line for each refusal: layer -1, layer 32 and the NaN weight. Unlike track problems,
    // these are not limited to a single report.
    EXPECT_EQ(test.LogCount("[ANIM] animator on 'BarrelArm': layer weight"), 3u);
}

TEST_F(AnimatorFixture, AnInactiveObjectTakesParametersAndRunsTheirTracksOnceActiveAgain) {
    animator->tracks = {Track("OpenTrigger", "", 0.5f, false, {{0.0f, "Grab"}})};
    object->SetActive(false);
    animator->SetTrigger("OpenTrigger");
    animator->SetBool("Drill", true);
    animator->SetLayerWeight(1, 1.0f);
    // Frames 2 to 11 pass with the object off, so the clip starts, and fires its time-0 event, in
    // frame 12.
    test.RunFrames(10);
    EXPECT_TRUE(arm->calls.empty());
    EXPECT_TRUE(animator->GetTrigger("OpenTrigger"));
    EXPECT_TRUE(animator->GetBool("Drill"));
    EXPECT_EQ(animator->TriggerHistory().size(), 1u);
    object->SetActive(true);
    test.RunFrames(1);
    EXPECT_EQ(arm->calls, (std::vector<std::string>{"Grab@12"}));
    EXPECT_FALSE(animator->GetTrigger("OpenTrigger")) << "consumed by the track it started";
    EXPECT_TRUE(test.GetLog().Lines().empty());
}

// The events are listed out of time order on purpose. From a start in frame 2, Grab comes 15
// frames later in 17 and Release 45 later in 47, and both repeat every 60 frames.
TEST_F(AnimatorFixture, TheWorkLoopGrabsAndReleasesUntilTheCloseTrigger) {
    // A one-second loop: Grab a quarter in, Release three quarters in.
    animator->tracks = {
        Track("OpenTrigger", "CloseTrigger", 1.0f, true, {{0.75f, "Release"}, {0.25f, "Grab"}})};
    animator->SetTrigger("OpenTrigger");  // between frames 1 and 2: the clip starts in frame 2
    test.RunFrames(1);
    EXPECT_TRUE(animator->IsPlaying("OpenTriggerState"));
    test.RunFor(2.5);  // frames 3 .. 152
    const std::vector<std::string> expected{"Grab@17", "Release@47", "Grab@77", "Release@107", "Grab@137"};
    EXPECT_EQ(arm->calls, expected);
    animator->SetTrigger("CloseTrigger");
    // These 180 frames end at frame 332. The clip opened next starts in 333 and reaches its Grab
    // 15 frames later, in 348.
    test.RunFor(3.0);
    EXPECT_EQ(arm->calls, expected) << "nothing after the close trigger";
    EXPECT_FALSE(animator->IsPlaying("OpenTriggerState"));
    EXPECT_FALSE(animator->GetTrigger("CloseTrigger"));

    animator->SetTrigger("OpenTrigger");
    test.RunFrames(16);
    EXPECT_EQ(arm->calls.back(), "Grab@348") << "opened again, the loop starts from its beginning";
}

TEST_F(AnimatorFixture, AClipThatPlaysOnceFiresItsEventsOnceAndCanBeTriggeredAgain) {
    animator->tracks = {Track("Open", "", 0.5f, false, {{0.0f, "Grab"}, {0.5f, "Release"}, {0.9f, "Ready"}})};
    animator->SetTrigger("Open");
    test.RunFrames(1);
    animator->SetTrigger("Open");  // while it plays: the clip goes on, the trigger is used up
    test.RunFor(1.0);
    EXPECT_EQ(arm->calls, (std::vector<std::string>{"Grab@2", "Release@32", "Ready:yes@32"}))
        << "an event past the end fires at the end";
    EXPECT_FALSE(animator->IsTrackRunning(0));
    EXPECT_FALSE(animator->GetTrigger("Open"));
    // Frames 3 to 62 have passed, so the replay starts in 63 and fires only its time-0 event
    // there.
    animator->Play("OpenState");
    test.RunFrames(1);
    EXPECT_EQ(arm->calls.back(), "Grab@63");
    // Still 1, because the replay has not reached the end of the clip.
    EXPECT_EQ(arm->readies, 1) << "the derived class's own operation got the right object";
}

TEST_F(AnimatorFixture, EventsFireByTimeAndInListOrderWhenTheirTimesAreEqual) {
    // Half a second is 30 frames, so the two events at 0.5 s share frame 32 and only list order
    // separates them.
    animator->tracks = {Track("Open", "", 0.5f, false,
                              {{0.5f, "Ready"}, {0.25f, "Release"}, {0.0f, "Grab"}, {0.5f, "Release"}})};
    animator->SetTrigger("Open");
    test.RunFor(1.0);
    EXPECT_EQ(arm->calls, (std::vector<std::string>{"Grab@2", "Release@17", "Ready:yes@32", "Release@32"}));
}

TEST_F(AnimatorFixture, EntryTracksLoopFromTheFirstUpdateOnScaledTime) {
    // A new object is needed: the fixture's animator had its first evaluation in frame 1, and
    // entry tracks start only in that one.
    auto* other = test.GetWorld().CreateObject("Truck");
    auto* truckArm = other->AddComponent<ArmBase>();
    auto* truck = other->AddComponent<Animator>();
    AnimationTrack idle = Track("", "", 0.1f, true, {{0.0f, "Release"}});
    idle.playOnStart = true;
    truck->tracks = {idle};
    test.RunFrames(1);  // frame 2: started, first evaluation, the clip begins
    // A round of 0.1 s is six frames, so the time-0 event returns in frame 8.
    test.RunFrames(6);
    EXPECT_EQ(truckArm->calls, (std::vector<std::string>{"Release@2", "Release@8"}))
        << "again at every round";
    test.GetWorld().GetClock().SetTimeScale(0.0f);
    // The frame count goes on to 68 while clip time stands still, so the round under way ends six
    // frames after the scale is restored, in 74.
    test.RunFrames(60);
    EXPECT_EQ(truckArm->calls.size(), 2u) << "frozen at time scale 0";
    test.GetWorld().GetClock().SetTimeScale(1.0f);
    test.RunFrames(6);
    EXPECT_EQ(truckArm->calls.back(), "Release@74");
    test.SetFrameSeconds(0.35);  // one long frame spans three rounds: each fires
    test.RunFrames(1);
    // Three calls so far, in frames 2, 8 and 74, plus three from the long frame.
    EXPECT_EQ(truckArm->calls.size(), 6u);
    EXPECT_EQ(truckArm->calls.back(), "Release@75");
}

TEST(AnimatorEvents, LaterEventsSeeTheWorldAsEarlierOnesLeftIt) {
    struct Case {
        const char* name;
        std::vector<AnimationEvent> events;
        std::vector<std::string> calls;
        bool destroyed;
    };
    // The clip starts in frame 1, so events at 0.1 s fire in frame 7.
    const Case cases[] = {
        {"switched off by an event",
         {{0.1f, "Shutdown"}, {0.1f, "Grab"}, {0.2f, "Release"}},
         {"Shutdown@7"},
         false},
        {"destroyed, tracks rewritten and components added by an event",
         {{0.1f, "Scrap"}, {0.1f, "Grab"}},
         {"Scrap@7"},
         true},
        {"a trigger set by an event counts at the next evaluation",
         {{0.1f, "Chain"}},
         {"Chain@7", "Release@8"},
         false},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        RegisterAnimationTypes();
        RegisterArm();
        AllCalls().clear();
        GameObject* host = fresh.GetWorld().CreateObject("Host");
        // A weak reference, so the check at the end can ask whether the arm survived without
        // touching a destroyed object.
        const Ref<Arm> arm(host->AddComponent<Arm>());
        auto* animator = host->AddComponent<Animator>();
        animator->tracks = {Track("Go", "", 1.0f, false, c.events),
                            Track("Next", "", 1.0f, false, {{0.0f, "Release"}})};
        // No frame has run yet in this world, so the clip starts in frame 1, not in 2 as with the
        // fixture.
        animator->SetTrigger("Go");
        fresh.RunFrames(30);
        // Compared through the shared log because the arm's own list is gone in the destroyed
        // case.
        EXPECT_EQ(AllCalls(), c.calls) << c.name;
        EXPECT_EQ(arm.Alive(), !c.destroyed) << c.name;
    }
}

TEST_F(AnimatorFixture, BadTracksAndMissingReceiversAreReportedOnce) {
    animator->tracks = {Track("Broken", "", 0.0f, true, {{0.0f, "Grab"}}),
                        Track("Lonely", "", 0.2f, true, {{0.0f, "Wave"}})};
    animator->SetTrigger("Broken");
    animator->SetTrigger("Lonely");
    // The looping track meets its missing receiver several times in this second, yet a single
    // warning is expected.
    test.RunFor(1.0);
    EXPECT_TRUE(arm->calls.empty());
    EXPECT_FALSE(animator->IsTrackRunning(0));
    EXPECT_EQ(test.LogCount("tracks[0] ('BrokenState') has length 0"), 1u);
    EXPECT_EQ(test.LogCount("event 'Wave' of tracks[1] has no receiver"), 1u);
    // A further attempt must neither run the track nor report it again.
    animator->SetTrigger("Broken");
    test.RunFrames(2);
    EXPECT_EQ(test.LogCount("has length 0"), 1u);
}

TEST_F(AnimatorFixture, CopiesOfATemplateRunItsTracks) {
    std::unique_ptr<GameObject> prefab = GameObject::CreateTemplate("PlasticArm");
    prefab->AddComponent<ArmBase>();
    auto* authored = prefab->AddComponent<Animator>();
    authored->controller = "PlasticArmController";
    // Set away from the default of true, so that a copy with default values would be noticed.
    authored->applyRootMotion = false;
    authored->tracks = {Track("WorkTrigger", "IdleTrigger", 0.5f, true, {{0.25f, "Grab"}})};
    // Instantiating through the component returns its counterpart on the new object, which is then
    // driven directly.
    Animator* copy = test.GetWorld().Instantiate(*authored);
    EXPECT_EQ(copy->controller, "PlasticArmController");
    EXPECT_FALSE(copy->applyRootMotion);
    ASSERT_EQ(copy->tracks.size(), 1u);
    EXPECT_EQ(copy->tracks[0].events[0].operation, "Grab");
    copy->SetTrigger("WorkTrigger");
    const glm::vec3 before = copy->GetTransform().Position();
    // Frames 2 to 18: the copy's clip starts in 2 and its event at 0.25 s falls in 17, well before
    // the next round.
    test.RunFrames(17);
    EXPECT_EQ(copy->GetComponent<ArmBase>()->calls, (std::vector<std::string>{"Grab@17"}));
    EXPECT_EQ(copy->GetTransform().Position(), before) << "animation never moves the object";
}

}  // namespace
}  // namespace platform
