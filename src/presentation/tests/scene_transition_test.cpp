/*
 * Steps scene transitions through delay, fade to opaque, load, fade back and removal, and checks
 * when each happens. `FadeRun` registers a scene that counts its builds, so a reload shows as the
 * count going from 1 to 2, and it reads the fade's progress from the image on the transition's
 * instance. The last test uses its own store, which keeps written and committed values apart, and
 * a component that writes as its scene comes and goes, to see how the writes of a swap are
 * committed.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"
#include "platform/services/fake_services.h"
#include "platform/store/batching_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "presentation/presentation_types.h"
#include "presentation/scene_transition.h"

namespace {

using platform::GameObject;
using platform::testing::TestWorld;

/// A world with a scene "level" that counts its builds, and the fade template unless told otherwise.
struct FadeRun {
    TestWorld test;
    int builds = 0;

    explicit FadeRun(bool withTemplate = true) {
        RegisterPresentationTypes();
        platform::World& world = test.GetWorld();
        // The loader keeps `this`, so the run has to stay at one address for as long as its world
        // can load scenes.
        world.Scenes().Register("level", [this](platform::World& into) {
            ++builds;
            into.CreateObject("Level");
            return true;
        });
        if (withTemplate) {
            std::unique_ptr<GameObject> root = GameObject::CreateTemplate("CanvasSceneTransions");
            root->AddComponent<platform::Canvas>();
            auto* fade = root->AddComponent<SceneTransition>();
            fade->image = root->CreateChild("Image")->AddComponent<platform::Image>();
            world.Assets().AddTemplate(SceneTransition::kTemplatePath, std::move(root));
        }
        // Counts as build 1, which is why the tests take 2 to mean exactly one reload.
        world.Scenes().Load("level");
    }

    platform::World& World() { return test.GetWorld(); }
    /// The fade's alpha, or -1 while no transition exists.
    float Alpha() {
        // A missing image also gives -1, below any alpha a fade passes through, so callers can
        // test for a negative value.
        GameObject* instance = World().Find(SceneTransition::kInstanceName);
        if (!instance)
            return -1.0f;
        platform::Image* image = instance->GetComponent<SceneTransition>()->image.Get();
        return image ? image->Alpha() : -1.0f;
    }
};

TEST(SceneFade, AReloadWaitsOnGameTimeThenFadesOnRealTimeLoadsAndFadesBack) {
    // A scale other than 1 is needed to tell game time from real time; at 1 the two agree and a
    // mix-up would pass.
    for (const float timeScale : {1.0f, 0.5f}) {
        SCOPED_TRACE(timeScale);
        FadeRun run;
        run.World().GetClock().SetTimeScale(timeScale);
        run.test.RunFrames(1);
        SceneTransition::reload(run.World(), 2.0f);
        const double start = run.World().GetClock().UnscaledTime();
        // The delay is in game seconds: at scale 0.5, 2 / 0.5 makes 4 real seconds. The fades are
        // not divided, as they last 0.5 real seconds at either scale.
        const double fadeStart = start + 2.0 / timeScale;
        // Negative means not seen yet; each is set once, at the first frame that shows its event.
        double opaqueAt = -1.0;
        double rebuiltAt = -1.0;
        double goneAt = -1.0;
        float lastAlpha = 0.0f;
        // 480 frames are 8 real seconds, enough for the slower case: 4 of delay and two fades of
        // 0.5.
        for (int frame = 0; frame < 60 * 8; ++frame) {
            run.test.RunFrames(1);
            // The tiny subtraction makes a frame that lands on `fadeStart`, give or take rounding,
            // count as still waiting, when the alpha has to be 0.
            const double now = run.World().GetClock().UnscaledTime() - 1e-9;
            const float alpha = run.Alpha();
            if (now < fadeStart) {
                EXPECT_EQ(alpha, 0.0f) << "at " << now - start;
            }
            if (alpha >= 1.0f && opaqueAt < 0)
                opaqueAt = now;
            if (run.builds == 2 && rebuiltAt < 0)
                rebuiltAt = now;
            // Needs an alpha of 0 or more on the frame before, so only a transition that existed
            // and then vanished counts.
            if (alpha < 0 && lastAlpha >= 0 && goneAt < 0)
                goneAt = now;
            lastAlpha = alpha;
        }
        const double frame = 1.0 / 60.0;
        // Events are noticed only once per frame, hence a tolerance in whole frames: 2 / 60 is
        // about 0.033 seconds.
        EXPECT_NEAR(opaqueAt - fadeStart, 0.5, 2 * frame);
        // The build may not come before the image is opaque, or the player would see the swap.
        EXPECT_GE(rebuiltAt, opaqueAt);
        EXPECT_LE(rebuiltAt - opaqueAt, 3 * frame);
        EXPECT_NEAR(goneAt - rebuiltAt, 0.5, 3 * frame);
        EXPECT_EQ(run.builds, 2);
    }
}

TEST(SceneFade, AnUnknownSceneFadesBackWithAnError) {
    FadeRun run;
    SceneTransition::load(run.World(), "nowhere", 0.0f);
    run.test.RunFor(2.0);
    EXPECT_TRUE(run.test.LogContains("[TARN] Scene 'nowhere' could not be loaded; fading back"));
    EXPECT_EQ(run.Alpha(), -1.0f) << "the transition is gone";
    // The failed load leaves the old scene standing, and the count of 1 shows that it was not
    // rebuilt either.
    EXPECT_NE(run.World().Find("Level"), nullptr);
    EXPECT_EQ(run.builds, 1);
}

TEST(SceneFade, WithoutTheTemplateTheSceneStillLoadsAfterTheDelay) {
    FadeRun run(false);
    SceneTransition::reload(run.World(), 1.0f);
    EXPECT_TRUE(run.test.LogContains("'CanvasSceneTransions' is missing"));
    // Just short of the 1 second delay; the further 0.3 makes 1.2 and passes it, with no fade time
    // added.
    run.test.RunFor(0.9);
    EXPECT_EQ(run.builds, 1);
    run.test.RunFor(0.3);
    EXPECT_EQ(run.builds, 2);
}

TEST(SceneFade, TheActionBetweenScenesRunsInsideTheSwap) {
    FadeRun run;
    std::vector<std::string> seen;
    SceneTransition::reload(run.World(), 0.0f, [&] {
        // Both notes are taken inside the action itself, since after the run a new "Level" exists
        // and the moment can't be told any more.
        seen.push_back(run.World().Find("Level") ? "old scene still there" : "old scene gone");
        seen.push_back(run.builds == 1 ? "new scene not built" : "new scene built");
    });
    run.test.RunFor(2.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"old scene gone", "new scene not built"}));
    EXPECT_EQ(run.builds, 2);
}

/// A store that notes, at every write, what a process killed right then would find committed.
class WatchedStore final : public platform::BatchingStore {
public:
    // Whole copies of the map, so later commits don't change what an earlier entry shows.
    std::vector<platform::PrefMap> committedAtWrites;

    void SetInt(std::string_view key, int32_t value) override {
        // The write goes first, so a store that committed at once would already show the new value
        // in the snapshot.
        BatchingStore::SetInt(key, value);
        committedAtWrites.push_back(mCommitted);
    }
    int32_t Committed(const std::string& key, int32_t otherwise = -1) const {
        const auto found = mCommitted.find(key);
        // `std::get` throws if the key holds another type than an integer.
        return found == mCommitted.end() ? otherwise : std::get<int32_t>(found->second);
    }

protected:
    bool WriteBatch(const platform::PendingChanges& batch) override {
        // The one place where `mCommitted` changes; writes that have not reached a batch stay out
        // of it.
        batch.ApplyTo(mCommitted);
        return true;
    }

private:
    platform::PrefMap mCommitted;
};

/// Counts its scene's loads in the store and leaves a note when it goes, which the next load reads.
class Keeper : public platform::Component {
public:
    void OnCreate() override {
        platform::PreferencesStore& prefs = GetProcess()->Prefs();
        // Read before anything else is written. On the first load no "bye" exists, so "greeted"
        // becomes -1 and "loads" 1; on the second they become 1 and 2.
        prefs.SetInt("greeted", prefs.GetInt("bye", -1));
        prefs.SetInt("loads", prefs.GetInt("loads", 0) + 1);
    }
    void OnDestroy() override {
        platform::PreferencesStore& prefs = GetProcess()->Prefs();
        prefs.SetInt("bye", prefs.GetInt("loads", 0));
    }
};

TEST(SceneFade, TheSwapFramesWritesCommitAsOneAndTheNewSceneReadsWhatTheOldOneWroteLast) {
    // Declared before the process that uses it, so it is destroyed after it.
    WatchedStore store;
    platform::Process process(store, platform::FakeServices::Make);
    RegisterPresentationTypes();
    platform::Register<Keeper>("Keeper", "Test.Keeper");
    platform::World& world = process.GetWorld();
    world.Scenes().Register("level", [](platform::World& into) {
        GameObject* root = into.CreateObject("Level");
        root->SetActive(false);
        root->AddComponent<Keeper>();
        root->SetActive(true);
        return true;
    });
    std::unique_ptr<GameObject> root = GameObject::CreateTemplate("CanvasSceneTransions");
    auto* fade = root->AddComponent<SceneTransition>();
    fade->image = root->CreateChild("Image")->AddComponent<platform::Image>();
    world.Assets().AddTemplate(SceneTransition::kTemplatePath, std::move(root));
    world.Scenes().Load("level");
    world.Tick();
    ASSERT_EQ(store.Committed("loads"), 1);

    SceneTransition::reload(world, 0.0f);
    // Drops the snapshots of the first load, leaving those of the swap to be counted.
    store.committedAtWrites.clear();
    // Ends once the second load is committed; the 5 second limit keeps a reload that never commits
    // from looping forever.
    while (store.Committed("loads") < 2 && world.GetClock().UnscaledTime() < 5.0)
        world.Tick();
    // Killed at any write of the swap frame, the process would find the old scene's state whole.
    ASSERT_EQ(store.committedAtWrites.size(), 3u) << "bye, greeted and loads";
    // During the swap the committed state is still the first load's: "loads" is 1, and "bye" is
    // absent because nothing had been destroyed yet.
    for (const platform::PrefMap& committed : store.committedAtWrites) {
        EXPECT_EQ(committed.count("bye"), 0u);
        EXPECT_EQ(std::get<int32_t>(committed.at("loads")), 1);
    }
    // After it, the new one's, which read what the old one wrote as it went.
    EXPECT_EQ(store.Committed("bye"), 1);
    // The old scene wrote "bye" as 1 and the new one read it before it was committed; a read of
    // committed values alone would have given -1.
    EXPECT_EQ(store.Committed("greeted"), 1);
    EXPECT_EQ(store.Committed("loads"), 2);
}

}  // namespace
