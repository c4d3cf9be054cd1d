/*
 * Exercises the sound switches with their audio sources, the guide arrow, and the spinner, marker
 * and billboard. Each test builds its own world, sets fields by hand, runs frames and reads an
 * observable result such as volume, mute, hue or angle. The switches are kept in the process's
 * store: setting one through `TarnSounds` reaches the sources already there, and a source that
 * becomes active follows the stored value.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "platform/core/math.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "presentation/arrow.h"
#include "presentation/indicators.h"
#include "presentation/presentation_types.h"

namespace {

using platform::GameObject;
using platform::testing::TestWorld;

TarnAudioSource* AddSource(platform::World& world, const std::string& name, bool isMusic) {
    GameObject* object = world.CreateObject(name);
    // Kept inactive while it is filled in, so the source wakes with `isMusic` already set and
    // follows the right switch.
    object->SetActive(false);
    object->AddComponent<platform::AudioSource>()->clip = name;
    auto* source = object->AddComponent<TarnAudioSource>();
    source->isMusic = isMusic;
    object->SetActive(true);
    return source;
}

TEST(SoundSwitches, AnAbsentSwitchReadsOnAndIsStored) {
    TestWorld test;
    for (const char* key : {TarnSounds::kFxStateKey, TarnSounds::kMusicStateKey}) {
        SCOPED_TRACE(key);
        // Checked before the read below, because that read is what stores the switch.
        EXPECT_FALSE(test.Store().HasKey(key));
        const bool on = std::string(key) == TarnSounds::kFxStateKey
                            ? TarnSounds::fxState(test.GetProcess())
                            : TarnSounds::musicState(test.GetProcess());
        EXPECT_TRUE(on);
        // The fallback of -1 tells a switch that was never stored from one stored as off, which is
        // 0.
        EXPECT_EQ(test.Store().GetInt(key, -1), 1);
    }
}

TEST(SoundSwitches, EffectsOffDuringAFadeStopTheFadeAndMuteEveryEffectSourceInactiveOnesIncluded) {
    TestWorld test;
    platform::World& world = test.GetWorld();
    TarnAudioSource* effect = AddSource(world, "pop", false);
    TarnAudioSource* hidden = AddSource(world, "clank", false);
    // Deactivated before the switch changes, to show that the change also reaches sources that are
    // not running.
    hidden->GetGameObject().SetActive(false);
    TarnAudioSource* music = AddSource(world, "theme", true);
    effect->fadePlay(1.0f);
    test.RunFor(0.5);
    // Half way through a 1 second fade; the bounds are wide so the test doesn't depend on the
    // exact curve.
    const float midFade = effect->audioSource->Volume();
    EXPECT_GT(midFade, 0.2f);
    EXPECT_LT(midFade, 0.8f);

    TarnSounds::SetFxState(test.GetProcess(), false);
    // Longer than the half second the fade had left, so a fade still running would have moved the
    // volume away from `midFade`.
    test.RunFor(1.0);
    EXPECT_TRUE(effect->mute());
    EXPECT_EQ(effect->audioSource->Volume(), midFade) << "the fade stopped where it was";
    EXPECT_TRUE(hidden->mute());
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(test.Store().GetInt(TarnSounds::kFxStateKey), 0);

    TarnSounds::SetFxState(test.GetProcess(), true);
    // It was inactive through both changes, so no wake-up can have cleared the mute.
    EXPECT_FALSE(hidden->mute()) << "a source inactive while the switch came back is not left muted";
}

TEST(SoundSwitches, AFadeOnAMutedSourceNeitherPlaysNorChangesTheVolume) {
    TestWorld test;
    TarnAudioSource* effect = AddSource(test.GetWorld(), "pop", false);
    // A value away from both 0 and 1, so a fade that started or finished would be noticed.
    effect->audioSource->SetVolume(0.7f);
    effect->SetMute(true);
    effect->fadePlay(1.0f);
    test.RunFor(0.5);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->audioSource->Volume(), 0.7f);
    effect->SetMute(false);
    effect->play();
    effect->fadeStop(0.5f);
    // Slightly longer than the 0.5 second fade, so the volume has reached 0 and playback has
    // ended.
    test.RunFor(0.6);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->audioSource->Volume(), 0.0f);
}

TEST(SoundSwitches, ASourceEnabledWhileItsSwitchIsOffIsMutedAndNothingIsUnmuted) {
    TestWorld test;
    // Written straight to the store before any source exists, so the mute can only come from the
    // source reading it as it wakes.
    test.Store().SetInt(TarnSounds::kMusicStateKey, 0);
    TarnAudioSource* music = AddSource(test.GetWorld(), "theme", true);
    TarnAudioSource* effect = AddSource(test.GetWorld(), "pop", false);
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(effect->mute());
    // Muted by hand while the effects switch is on; waking again may add a mute but never lift
    // one.
    effect->SetMute(true);
    effect->GetGameObject().SetActive(false);
    effect->GetGameObject().SetActive(true);
    EXPECT_TRUE(effect->mute());
}

struct ArrowRun {
    TestWorld test;
    GameObject* player;
    Arrow* arrow;
    platform::SkinnedMeshRenderer* visual;
    GameObject* goal;

    ArrowRun() {
        RegisterPresentationTypes();
        platform::World& world = test.GetWorld();
        player = world.CreateObject("Player");
        GameObject* model = player->CreateChild("Arrow");
        visual = model->AddComponent<platform::SkinnedMeshRenderer>();
        arrow = model->AddComponent<Arrow>();
        arrow->player = &player->GetTransform();
        arrow->renderer = visual;
        goal = world.CreateObject("Goal");
        // The height of 3 is there to be ignored: the flat distance from the player is 10, while
        // with height it would be about 10.44.
        goal->GetTransform().SetPosition(glm::vec3(10.0f, 3.0f, 0.0f));
        test.RunFrames(3);
    }
    /// Degrees round the colour circle.
    float Hue() const { return platform::RgbToHsv(visual->MainMaterial().colour).x * 360.0f; }
    // Moves the player and not the arrow, then runs frames so the arrow can catch up.
    void PlaceAt(float x) {
        player->GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        test.RunFrames(2);
    }
};

TEST(GuideArrow, TurnsFromRedThroughYellowToGreenAsThePlayerNears) {
    ArrowRun run;
    EXPECT_FALSE(run.visual->Enabled()) << "hidden until given a target";
    run.arrow->SetTarget(&run.goal->GetTransform());
    EXPECT_EQ(run.arrow->initialDistance, 10.0f);
    struct Case {
        float x;
        float hue;
    };
    // The hue is 120 degrees times the share of the way covered: at x = 5 half of the 10 units
    // remain, giving 60, yellow.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{5.0f, 60.0f}, Case{10.0f, 120.0f}}) {
        SCOPED_TRACE(c.x);
        run.PlaceAt(c.x);
        EXPECT_TRUE(run.visual->Enabled());
        const float hue = run.Hue();
        // Hue is a circle, so red may read as 359.9; taking off 360 turns that into -0.1, within
        // the tolerance of 0.
        EXPECT_NEAR(hue > 300.0f ? hue - 360.0f : hue, c.hue, 0.5f);
    }
    EXPECT_NE(run.arrow->GetGameObject().Parent(), run.player) << "the arrow leaves its parent";
}

TEST(GuideArrow, ATargetWhereItStandsIsGreenAndADeadTargetHidesIt) {
    ArrowRun run;
    // Puts the player level with the goal before the target is set, so the starting distance is 0
    // and there is no share of the way to divide out.
    run.PlaceAt(10.0f);
    run.arrow->SetTarget(&run.goal->GetTransform());
    run.test.RunFrames(2);
    EXPECT_NEAR(run.Hue(), 120.0f, 0.5f);
    // The arrow isn't told; it has to notice by itself that its target is gone.
    run.test.GetWorld().Destroy(run.goal);
    run.test.RunFrames(2);
    EXPECT_FALSE(run.visual->Enabled());
    EXPECT_FALSE(run.arrow->TargetSet());
}

TEST(Indicators, SpinnersIgnoreTheTimeScaleAndMarkersPulse) {
    TestWorld test;
    RegisterPresentationTypes();
    platform::World& world = test.GetWorld();
    auto* spinner = world.CreateObject("Spinner")->AddComponent<SimpleRotation>();
    spinner->mRotationSpeed = 90.0f;
    auto* marker = world.CreateObject("Marker")->AddComponent<ExclamationCanvas>();
    test.RunFrames(1);
    const float before = spinner->GetTransform().EulerAngles().z;
    // Stops game time altogether, so any turning has to come from real time.
    world.GetClock().SetTimeScale(0.0f);
    test.RunFor(1.0);
    // About the backward axis: seen from the front the object turns clockwise.
    const float turned = std::fmod(before - spinner->GetTransform().EulerAngles().z + 720.0f, 360.0f);
    // 90 degrees a second for 1 second. The 720 added above keeps the remainder positive: from 0
    // to 270, 0 - 270 + 720 is 450, which leaves 90.
    EXPECT_NEAR(turned, 90.0f, 0.01f);
    world.GetClock().SetTimeScale(1.0f);
    float largest = 0.0f;
    // One second of frames has to contain the peak of 1.3 and end back near the resting size of 1.
    for (int frame = 0; frame < 60; ++frame) {
        test.RunFrames(1);
        largest = std::max(largest, marker->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(largest, 1.3f, 0.02f);
    EXPECT_NEAR(marker->GetTransform().LocalScale().x, 1.0f, 0.05f);
}

TEST(Indicators, ABillboardFacesTheWayTheCameraFaces) {
    TestWorld test;
    RegisterPresentationTypes();
    platform::World& world = test.GetWorld();
    GameObject* camera = world.CreateObject("Main Camera");
    camera->GetTransform().SetEulerAngles(glm::vec3(50.0f, 30.0f, 0.0f));
    // Set before the billboard is created, so the camera is there from its first frame.
    Lazy::Of(test.GetProcess()).mainCameraTransform = &camera->GetTransform();
    auto* label = world.CreateObject("Label")->AddComponent<Billboard>();
    label->GetTransform().SetPosition(glm::vec3(3.0f, 1.0f, 2.0f));
    test.RunFrames(2);
    // Compares directions, not positions: the label stands off the camera's axis, so turning
    // towards the camera's position would give a different result.
    const glm::vec3 facing = label->GetTransform().Forward();
    const glm::vec3 wanted = camera->GetTransform().Forward();
    EXPECT_NEAR(facing.x, wanted.x, 1e-4f);
    EXPECT_NEAR(facing.y, wanted.y, 1e-4f);
    EXPECT_NEAR(facing.z, wanted.z, 1e-4f);
}

}  // namespace
