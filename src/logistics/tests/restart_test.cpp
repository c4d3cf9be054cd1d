/*
 * Checks that a restart wipes the store twice: when the take-off ends, and again, because of a
 * pending mark, between the old scene's teardown and the new scene's build. Scribbler writes a
 * different key at each stage of its life, so the keys that survive show where an erase fell among
 * those stages. TakeOffRun registers a scene whose builder counts its runs, and its Load hands
 * GameRestart::FinishPending to the scene loader.
 */
#include <string>

#include <gtest/gtest.h>

#include "logistics/game_restart.h"
#include "logistics/hangar.h"
#include "logistics/logistics_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"

namespace {

using platform::GameObject;
using platform::testing::TestWorld;

/// Writes on as an old scene does: every frame, at teardown, and once at creation.
class Scribbler : public platform::Component {
public:
    void OnCreate() override { GetProcess()->Prefs().SetInt("created", 1); }
    void OnUpdate() override { GetProcess()->Prefs().SetInt("scribble", 1); }
    void OnDestroy() override { GetProcess()->Prefs().SetInt("teardown", 1); }
};

/// A scene "level" holding a scribbler and, when asked, a hangar with its plane.
struct TakeOffRun {
    // Declared before `test`, which is built on it, so it also outlives the world and can take
    // writes made during teardown.
    platform::MemoryStore store;
    TestWorld test{store};
    // Read when the scene is built, not when this object is constructed, so a test may still
    // change it before Load().
    bool withHangar = true;
    int builds = 0;

    TakeOffRun() {
        RegisterLogisticsTypes();
        platform::Register<Scribbler>("Scribbler");
        // The builder captures `this`, so a TakeOffRun must stay where it was constructed.
        test.GetWorld().Scenes().Register("level", [this](platform::World& into) {
            ++builds;
            into.CreateObject("Writer")->AddComponent<Scribbler>();
            // Only the first build gets a hangar; one in the reloaded scene would begin another
            // take-off and erase the store again.
            if (withHangar && builds == 1) {
                GameObject* site = into.CreateObject("Hangar");
                auto* hangar = site->AddComponent<Hangar>();
                hangar->plane = site->CreateChild("Plane");
                GameObject* flight = site->CreateChild("FlightPos");
                flight->GetTransform().SetPosition({6.0f, 40.0f, 80.0f});
                hangar->flightPos = &flight->GetTransform();
            }
            return true;
        });
    }
    platform::World& World() { return test.GetWorld(); }
    bool Pending() const { return store.HasKey(GameRestart::kPendingKey); }
    void Load() {
        platform::Process* process = &test.GetProcess();
        World().Scenes().Load("level", [process] { GameRestart::FinishPending(*process); });
    }
};

TEST(GameRestart, TheTakeOffErasesAtSevenAndAHalfSecondsAndTheReloadErasesTheOldScenesLastWrites) {
    TakeOffRun run;
    run.store.SetInt("money", 350);
    run.Load();
    run.test.RunFrames(1);
    const double enabledAt = run.World().GetClock().Time();

    ASSERT_TRUE(run.test.RunUntil([&] { return run.Pending(); }, 10.0));
    // The tolerance is two frames at 60 a second, about 0.033 s, so anything from roughly 7.467 to
    // 7.533 s passes.
    EXPECT_NEAR(run.World().GetClock().Time() - enabledAt, 7.5, 2.0 / 60.0);
    EXPECT_FALSE(run.store.HasKey("money"));
    EXPECT_TRUE(run.test.LogContains("[TARN] Take-off: every stored value erased; the scene reloads in 2 s"));
    const double erasedAt = run.World().GetClock().Time();

    ASSERT_TRUE(run.test.RunUntil([&] { return run.builds == 2; }, 5.0));
    EXPECT_NEAR(run.World().GetClock().Time() - erasedAt, 2.0, 2.0 / 60.0);
    EXPECT_TRUE(run.test.LogContains("[TARN] Restart: stored values erased before the scene was built"));
    EXPECT_FALSE(run.Pending());
    EXPECT_FALSE(run.store.HasKey("teardown")) << "the old scene's teardown write is erased";
    // The first scene wrote this key too, but the erase at take-off removed it, so finding it here
    // proves a write by the second build.
    EXPECT_TRUE(run.store.HasKey("created")) << "the new scene's creation write stays";
    // HasKey looks at the live values; committing and then checking the committed ones shows that
    // the mark would not survive into the next launch and erase it as well.
    run.store.Commit();
    EXPECT_FALSE(run.store.Committed().contains(std::string(GameRestart::kPendingKey)));
}

TEST(GameRestart, ALaunchOnAMarkedStoreErasesBeforeBuildingAndAnUnmarkedOneKeepsEverything) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        TakeOffRun run;
        // With no hangar there is no take-off, so only the pending mark can cause an erase.
        run.withHangar = false;
        run.store.SetInt("money", 350);
        // Stands for a run that ended after its take-off had erased the store but before the
        // reload finished the job. Marked, the 350 must be gone after Load; unmarked, it must
        // still be there.
        if (marked)
            run.store.SetInt(GameRestart::kPendingKey, 1);
        run.Load();
        EXPECT_EQ(run.store.HasKey("money"), !marked);
        EXPECT_FALSE(run.Pending());
        EXPECT_TRUE(run.store.HasKey("created")) << "the build comes after the erase";
        EXPECT_EQ(run.test.LogContains("[TARN] Restart:"), marked);
    }
}

}  // namespace
