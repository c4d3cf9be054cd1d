/*
 * Checks the recorded state of particle effects, audio sources, haptics and the hose in a headless
 * test world. Tests drive a component through its public calls, advance time with RunFrames where
 * frames matter, and then compare counters, flags and logs with exact values. The audio and
 * haptics recorders observe what happens after they are constructed, so where a test creates its
 * recorder is part of what it checks. HoseFixture extends the common fixture with a small rig
 * whose parts refer to one another.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/audio_source.h"
#include "platform/media/haptics.h"
#include "platform/media/hose.h"
#include "platform/media/media_types.h"
#include "platform/media/particle_effect.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/testing/audio_recorder.h"
#include "platform/testing/haptics_recorder.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::AudioRecorder;
using testing::HapticsRecorder;
using testing::TestWorld;

struct EffectsFixture : ::testing::Test {
    TestWorld test;
    // Refers into the member above, so the test world has to be declared first.
    World& world = test.GetWorld();

    void SetUp() override { RegisterMediaTypes(); }
};

// ---- Particles ----

TEST_F(EffectsFixture, ParticlesCountEveryPlayAndStop) {
    auto* drip = world.CreateObject("Drip")->AddComponent<ParticleEffect>();
    // Three frames pass before the first Play, which is why the last play frame is expected to be
    // 3 and not the initial 0.
    test.RunFrames(3);
    drip->Play();
    // A Play on an effect that is already playing still counts, and so does the second Stop below:
    // three plays and two stops in all.
    drip->Play();
    drip->Stop();
    drip->Stop();
    drip->Play();
    EXPECT_TRUE(drip->IsPlaying());
    EXPECT_EQ(drip->PlayCount(), 3);
    EXPECT_EQ(drip->StopCount(), 2);
    EXPECT_EQ(drip->LastPlayFrame(), 3u);
}

TEST_F(EffectsFixture, HidingAnEffectHidesItWithoutForgettingThatItPlays) {
    GameObject* aura = world.CreateObject("Aura");
    auto* effect = aura->AddComponent<ParticleEffect>();
    effect->Play();
    // Hiding the parent object leaves the play flag alone; IsEmitting turns false because it also
    // asks whether the component is active and enabled.
    aura->SetActive(false);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsEmitting());
    aura->SetActive(true);
    EXPECT_TRUE(effect->IsEmitting());
    // Still one play after the object is shown again: playOnAwake is false by default, so OnEnable
    // did not start the effect a second time.
    EXPECT_EQ(effect->PlayCount(), 1);
}

TEST_F(EffectsFixture, PlayOnAwakePlaysAtEachActivation) {
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Confetti");
    templ->AddComponent<ParticleEffect>()->playOnAwake = true;
    EXPECT_EQ(templ->GetComponent<ParticleEffect>()->PlayCount(), 0);  // templates run no hooks
    // Instantiating an active copy runs OnEnable, which gives the first play; the hide and show
    // below runs it again and gives the second.
    GameObject* copy = world.Instantiate(*templ);
    auto* effect = copy->GetComponent<ParticleEffect>();
    EXPECT_EQ(effect->PlayCount(), 1);
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_EQ(effect->PlayCount(), 2);
}

TEST_F(EffectsFixture, CollisionPlanesFollowCopiesAndRejectBadSlots) {
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Driller");
    GameObject* plane = templ->CreateChild("OilDripPlane");
    auto* drip = templ->CreateChild("Drip")->AddComponent<ParticleEffect>();
    // Slot 0 points inside the template and slot 2 at an object outside it. A copy must redirect
    // the first to its own child and keep the second as it is.
    drip->SetCollisionPlane(0, &plane->GetTransform());
    GameObject* outside = world.CreateObject("Ground");
    // Writing slot 2 while the list has one entry grows it to three, which leaves slot 1 empty.
    drip->SetCollisionPlane(2, &outside->GetTransform());

    GameObject* copy = world.Instantiate(*templ);
    auto* copiedDrip = copy->FindChild("Drip")->GetComponent<ParticleEffect>();
    EXPECT_EQ(copiedDrip->CollisionPlane(0), &copy->FindChild("OilDripPlane")->GetTransform());
    EXPECT_EQ(copiedDrip->CollisionPlane(1), nullptr);
    EXPECT_EQ(copiedDrip->CollisionPlane(2), &outside->GetTransform());
    // Reading a bad slot quietly gives null; writing one, as below, is logged.
    EXPECT_EQ(copiedDrip->CollisionPlane(-1), nullptr);

    // Both slots fall outside 0 to 63, so each write logs one error and returns before the resize.
    // The list therefore keeps its three entries.
    copiedDrip->SetCollisionPlane(-1, &outside->GetTransform());
    copiedDrip->SetCollisionPlane(1000000, &outside->GetTransform());
    EXPECT_EQ(test.LogCount("[PRESENTATION] effect on 'Drip': no collision plane slot"), 2u);
    EXPECT_EQ(copiedDrip->collisionPlanes.size(), 3u);
}

// ---- Audio ----

TEST_F(EffectsFixture, MutedSourcesStillRecordTheirOneShots) {
    auto* sfx = world.CreateObject("Sfx")->AddComponent<AudioSource>();
    // Created before the one-shots, so it sees both of them.
    AudioRecorder recorder;
    test.RunFrames(2);
    // Muting changes whether a one-shot is heard, not whether it is recorded: the recorder counts
    // two pops but just one heard.
    sfx->SetMuted(true);
    sfx->PlayOneShot("pop");
    sfx->SetMuted(false);
    sfx->PlayOneShot("pop", 0.5f);

    ASSERT_EQ(sfx->OneShots().size(), 2u);
    EXPECT_EQ(sfx->OneShots()[0].clip, "pop");
    // The frame is stamped when the one-shot is played, here after two frames.
    EXPECT_EQ(sfx->OneShots()[0].frame, 2u);
    EXPECT_TRUE(sfx->OneShots()[0].muted);
    EXPECT_FALSE(sfx->OneShots()[1].muted);
    EXPECT_FLOAT_EQ(sfx->OneShots()[1].volumeScale, 0.5f);
    EXPECT_EQ(recorder.OneShots("pop"), 2u) << recorder.Describe();
    EXPECT_EQ(recorder.Heard("pop"), 1u) << recorder.Describe();
}

TEST_F(EffectsFixture, SourceStateFollowsPlayPauseResumeAndStop) {
    struct Step {
        const char* name;
        void (AudioSource::*call)();
        bool playing;
        bool paused;
    };
    // The steps run in order on one source, so each row starts from the state the row before it
    // left. Moving or removing a row changes what the later ones test.
    const Step steps[] = {
        {"resume without pause", &AudioSource::UnPause, false, false},
        {"play", &AudioSource::Play, true, false},
        {"pause", &AudioSource::Pause, false, true},
        {"pause again", &AudioSource::Pause, false, true},
        {"resume", &AudioSource::UnPause, true, false},
        {"pause before restart", &AudioSource::Pause, false, true},
        {"play from a pause", &AudioSource::Play, true, false},
        {"stop", &AudioSource::Stop, false, false},
        {"pause when stopped", &AudioSource::Pause, false, false},
    };
    auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = "theme";
    AudioRecorder recorder;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (music->*step.call)();
        EXPECT_EQ(music->IsPlaying(), step.playing);
        EXPECT_EQ(music->IsPaused(), step.paused);
    }
    // The two plays are the first start and the restart from a pause; resuming is not counted as a
    // play.
    EXPECT_EQ(music->PlayCount(), 2);
    // Calls that change nothing are not recorded.
    EXPECT_EQ(recorder.Count(AudioAction::Pause, "Music"), 2u) << recorder.Describe();
    // One resume, because the first row's UnPause found nothing paused. The two pauses above come
    // from the "pause" and "pause before restart" rows, since the other two found the source
    // already paused or stopped.
    EXPECT_EQ(recorder.Count(AudioAction::Resume, "Music"), 1u) << recorder.Describe();
    EXPECT_EQ(recorder.Count(AudioAction::Stop, "Music"), 1u) << recorder.Describe();
}

TEST_F(EffectsFixture, MutingKeepsASourcePlaying) {
    auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
    music->Play();
    // Muting silences a source without stopping it, so both flags hold at once.
    music->SetMuted(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Muted());
}

TEST_F(EffectsFixture, InactiveSourcesRefuseCallsWithAWarning) {
    GameObject* object = world.CreateObject("Sfx");
    auto* sfx = object->AddComponent<AudioSource>();
    // Started while active, so that the check after SetActive proves a change and not just the
    // initial state.
    sfx->Play();
    object->SetActive(false);
    EXPECT_FALSE(sfx->IsPlaying());  // deactivation stops it

    sfx->Play();
    sfx->PlayOneShot("coin");
    EXPECT_FALSE(sfx->IsPlaying());
    // A refused one-shot leaves no entry at all, unlike a muted one, which is recorded with its
    // flag set.
    EXPECT_TRUE(sfx->OneShots().empty());
    EXPECT_TRUE(test.LogContains("[AUDIO] source 'Sfx' is not active: play of '' refused"));
    EXPECT_TRUE(test.LogContains("[AUDIO] source 'Sfx' is not active: one-shot of 'coin' refused"));
}

TEST_F(EffectsFixture, VolumeAndPitchStayInRange) {
    struct Case {
        const char* name;
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float written;
        float read;
    };
    // The rows share one source and build on each other: the not-a-number rows expect the value
    // the row before them left, 0 for volume and 3 for pitch. Volume is held to 0 through 1, and
    // pitch to at most 3.
    const Case cases[] = {
        {"volume inside", &AudioSource::SetVolume, &AudioSource::Volume, 0.4f, 0.4f},
        {"volume above", &AudioSource::SetVolume, &AudioSource::Volume, 3.0f, 1.0f},
        {"volume below", &AudioSource::SetVolume, &AudioSource::Volume, -1.0f, 0.0f},
        {"volume not a number keeps the last", &AudioSource::SetVolume, &AudioSource::Volume, std::nanf(""),
         0.0f},
        {"pitch inside", &AudioSource::SetPitch, &AudioSource::Pitch, 1.25f, 1.25f},
        {"pitch above", &AudioSource::SetPitch, &AudioSource::Pitch, 9.0f, 3.0f},
        {"pitch not a number keeps the last", &AudioSource::SetPitch, &AudioSource::Pitch, std::nanf(""),
         3.0f},
    };
    auto* source = world.CreateObject("Engine")->AddComponent<AudioSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (source->*c.set)(c.written);
        EXPECT_FLOAT_EQ((source->*c.get)(), c.read);
    }
    // One message for volume and one for pitch; values that are merely out of range are clamped
    // without this message.
    EXPECT_EQ(test.LogCount("is not a number; kept"), 2u);
}

TEST_F(EffectsFixture, VolumeFadesBelongToTheirSource) {
    auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
    TweenVolume(*music, 0.0f, 1.0);
    test.RunFrames(30);
    // The test asks just for a value strictly between the ends, so it does not depend on the exact
    // curve of the fade.
    const float halfWay = music->Volume();
    EXPECT_GT(halfWay, 0.0f);
    EXPECT_LT(halfWay, 1.0f);
    // Muting kills the fade: the volume stays where the fade left it.
    EXPECT_EQ(KillTweens(*music), 1);
    // Long enough for a living fade to move the volume further, so an unchanged value shows that
    // the kill worked. The kill finds the tween through the source it was started on, and returns
    // how many it ended.
    test.RunFrames(60);
    EXPECT_FLOAT_EQ(music->Volume(), halfWay);
}

TEST_F(EffectsFixture, TheAudioLogOutlivesItsSources) {
    AudioRecorder recorder;
    GameObject* crate = world.CreateObject("Crate");
    crate->AddComponent<AudioSource>()->PlayOneShot("break");
    // The source goes away with its object, yet the recorded clip name stays readable.
    world.Destroy(crate);
    test.RunFrames(1);
    EXPECT_EQ(recorder.OneShotClips(), std::vector<std::string>{"break"});
    // The event holds a handle instead of a pointer, so asking for the dead source gives null
    // rather than a dangling address.
    EXPECT_EQ(HandleTable::Resolve(recorder.Events().front().sourceHandle), nullptr);
}

// ---- Haptics ----

TEST_F(EffectsFixture, HapticsRecordKindAndFrame) {
    PlayHaptic(test.GetProcess(), HapticKind::Light);  // before the recorder: not its business
    HapticsRecorder recorder;
    // Four frames put the success at frame 4, and one more puts both later haptics at frame 5. Two
    // haptics in the same frame stay separate and keep their order.
    test.RunFrames(4);
    PlayHaptic(test.GetProcess(), HapticKind::Success);
    test.RunFrames(1);
    PlayHaptic(test.GetProcess(), HapticKind::Failure);
    PlayHaptic(test.GetProcess(), HapticKind::Light);

    EXPECT_EQ(recorder.Kinds(),
              (std::vector<HapticKind>{HapticKind::Success, HapticKind::Failure, HapticKind::Light}));
    EXPECT_EQ(recorder.FramesOf(HapticKind::Failure), std::vector<uint64_t>{5});
    EXPECT_EQ(recorder.Describe(), "success@4, failure@5, light@5");
    // The process log also holds the light haptic from before the recorder, so it counts two where
    // the recorder lists one.
    EXPECT_EQ(test.GetProcess().Statics<HapticsLog>().Count(HapticKind::Light), 2u);
}

TEST(HapticsLog, BelongsToOneProcess) {
    {
        TestWorld first;
        // The inner scope ends the first world before the second is made, so an event that leaked
        // through shared state would show up in the second log.
        PlayHaptic(first.GetProcess(), HapticKind::Heavy);
        EXPECT_EQ(first.GetProcess().Statics<HapticsLog>().Events().size(), 1u);
    }
    // A restart feels nothing of the previous run.
    TestWorld second;
    EXPECT_TRUE(second.GetProcess().Statics<HapticsLog>().Events().empty());
}

TEST(HapticsLog, KeepsTheNewestAndARecorderStillSeesWhatCameAfterIt) {
    TestWorld test;
    // The oldest event, and the single heavy one. It marks the part of the history that must be
    // dropped and that the recorder must not report.
    PlayHaptic(test.GetProcess(), HapticKind::Heavy);
    HapticsRecorder recorder;
    // Three times the limit forces events out of the log, whatever the limit is.
    const size_t played = 3 * HapticsLog::kHistoryLimit;
    for (size_t i = 0; i < played; ++i)
        PlayHaptic(test.GetProcess(), i + 1 == played ? HapticKind::Success : HapticKind::Light);
    const HapticsLog& log = test.GetProcess().Statics<HapticsLog>();
    EXPECT_LE(log.Events().size(), HapticsLog::kHistoryLimit);
    // Kept and dropped events together must equal all that were played; the extra one is the heavy
    // haptic from before the loop.
    EXPECT_EQ(log.Events().size() + log.Dropped(), played + 1);
    EXPECT_EQ(log.Events().back().kind, HapticKind::Success);
    // The recorder's starting point has itself been dropped by now, so it must report exactly what
    // the log still holds.
    EXPECT_EQ(recorder.Events().size(), log.Events().size()) << "everything kept came after the recorder";
    EXPECT_EQ(recorder.Count(HapticKind::Heavy), 0u);
}

// ---- Hose ----

struct HoseFixture : EffectsFixture {
    GameObject* rig = nullptr;
    Hose* hose = nullptr;
    ParticleEffect* flow = nullptr;

    void SetUp() override {
        // The types are registered by the base fixture before the rig is built from them.
        EffectsFixture::SetUp();
        rig = world.CreateObject("Driller");
        // The hose and both of its ends are children of one rig, so instantiating the rig copies
        // all the objects the hose refers to.
        hose = rig->CreateChild("Hose")->AddComponent<Hose>();
        GameObject* start = rig->CreateChild("HoseStart");
        start->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        GameObject* end = rig->CreateChild("HoseEnd");
        flow = end->AddComponent<ParticleEffect>();
        hose->start = &start->GetTransform();
        hose->end = &end->GetTransform();
        hose->emitter = flow;
    }
};

TEST_F(HoseFixture, FlowPlaysAndStopsTheEmitter) {
    hose->StartFlow();
    // The second start is ignored while the hose flows. ParticleEffect::Play counts repeated
    // calls, so a count of 1 shows that the hose did not forward it.
    hose->StartFlow();
    EXPECT_TRUE(hose->IsFlowing());
    EXPECT_TRUE(flow->IsPlaying());
    EXPECT_EQ(flow->PlayCount(), 1);
    hose->StopFlow();
    EXPECT_FALSE(hose->IsFlowing());
    EXPECT_FALSE(flow->IsPlaying());
}

TEST_F(HoseFixture, ClearedEmitterNeverFlowsAgain) {
    struct Case {
        const char* name;
        bool flowingWhenCleared;
    };
    const Case cases[] = {{"cleared while flowing", true}, {"cleared while idle", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before cleared the emitter, so it is set again and the flow stopped to give
        // both rounds the same start.
        hose->emitter = flow;
        hose->StopFlow();
        if (c.flowingWhenCleared)
            hose->StartFlow();
        // Read afresh in each round because the effect is shared and its play count carries over.
        const int playsBefore = flow->PlayCount();

        // Clearing must also stop an effect that is playing, since the hose can no longer reach it
        // afterwards.
        hose->ClearEmitter();
        EXPECT_FALSE(flow->IsPlaying());
        hose->StartFlow();
        // Frames, a stop and another start are tried in turn, so that neither an update nor a
        // restart can bring the flow back.
        test.RunFrames(2);
        hose->StopFlow();
        hose->StartFlow();
        EXPECT_FALSE(hose->IsFlowing());
        EXPECT_FALSE(flow->IsPlaying());
        EXPECT_EQ(flow->PlayCount(), playsBefore);
    }
}

TEST_F(HoseFixture, EndsFollowReparenting) {
    rig->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* player = world.CreateObject("Player");
    player->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    GameObject* hand = player->CreateChild("Hand");
    // The end moves from the rig to the player's hand, and its local position is then set
    // explicitly, so its old world position plays no part.
    hose->end->SetParent(&hand->GetTransform(), false);
    hose->end->SetLocalPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(hose->StartPoint(), glm::vec3(10.0f, 1.0f, 0.0f));
    EXPECT_EQ(hose->EndPoint(), glm::vec3(0.0f, 1.0f, 4.0f));
    // The points differ by (10, 0, -4), and 100 + 16 gives 116 under the root.
    EXPECT_FLOAT_EQ(hose->Length(), std::sqrt(116.0f));

    // Moving the player moves the hand and the hose end with it, which shows that the end point is
    // not a stored position.
    player->GetTransform().Translate({2.0f, 0.0f, 0.0f}, Space::World);
    EXPECT_EQ(hose->EndPoint(), glm::vec3(2.0f, 1.0f, 4.0f));
}

TEST_F(HoseFixture, ACopiedHoseUsesItsOwnEnds) {
    GameObject* copy = world.Instantiate(*rig);
    auto* copiedHose = copy->GetComponentInChildren<Hose>();
    // References to objects inside the rig must lead to the copy's own children, not back to the
    // original's.
    EXPECT_EQ(copiedHose->emitter.Get(), copy->FindChild("HoseEnd")->GetComponent<ParticleEffect>());
    EXPECT_EQ(copiedHose->start.Get(), &copy->FindChild("HoseStart")->GetTransform());
    copiedHose->StartFlow();
    // Starting the copied hose leaves the original effect silent; a shared emitter would be
    // playing here.
    EXPECT_FALSE(flow->IsPlaying());
}

}  // namespace
}  // namespace platform
