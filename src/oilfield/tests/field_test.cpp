/*
 * Checks how a field of petrol holes is drawn, stored and restored, and how a radar sweep bought
 * with a rewarded video refills it. A test opens a GameRun over a MemoryStore, builds the scene,
 * runs frames so the components start, and then compares the scene with the stored preferences.
 * The store outlives the run, so a second run over the same store plays a restart. Stored values
 * have to be written before the scene's first frame, because the components pick them up when they
 * start. Sweep tests also steer the scripted ads, whose answer decides whether a sweep begins.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "oilfield/survey_center.h"
#include "oilfield/survey_checker.h"
#include "oilfield_test_support.h"
#include "platform/json/json_record.h"
#include "platform/scene/process.h"
#include "platform/store/memory_store.h"
#include "platform/ui/image.h"

namespace {

using oilfield_test::Field;
using oilfield_test::GameRun;
using oilfield_test::ScriptedAds;
using platform::GameObject;
using platform::MemoryStore;

// Returns the raw stored text, so two fields can be compared whole, names and positions together,
// by comparing strings.
std::string StoredField(GameRun& run) {
    return run.Prefs().GetString(PetrolHolesArea::kFieldKey);
}

/// A hole's share of a turn around the field's centre, as the sweep placed it.
float TurnOf(const PetrolHole& hole) {
    const glm::vec3 at = hole.GetTransform().LocalPosition();
    // Zero lies along +z and the share grows towards +x. atan2 gives -0.5 to 0.5 of a turn, so
    // negative results move up by one: a hole at x = -1, z = 0 is at -90 degrees, -0.25, and
    // becomes 0.75.
    const float turn = glm::degrees(std::atan2(at.x, at.z)) / 360.0f;
    return turn < 0.0f ? turn + 1.0f : turn;
}

TEST(PetrolHolesArea, ANewGameStoresItsHolesAndARestartRestoresThemWithoutPops) {
    MemoryStore store;
    std::vector<glm::vec3> drawn;
    {
        // The inner scope ends the first run before the second opens, so what the second one sees
        // can come from the store alone.
        GameRun run(store);
        Field field(run.World(), 5);
        run.test->RunFrames(1);
        const std::vector<PetrolHole*> holes = field.Holes();
        ASSERT_EQ(holes.size(), 5u);
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_EQ(holes[i]->GetGameObject().Name(), "PetrolHole_" + std::to_string(i + 1));
            const glm::vec3 at = holes[i]->GetTransform().LocalPosition();
            const float distance = std::hypot(at.x, at.z);
            // The small margin absorbs float rounding, since the distance is recomputed from the
            // stored x and z.
            EXPECT_GE(distance, 0.5f - 1e-4f);
            EXPECT_LE(distance, 2.0f + 1e-4f);
            EXPECT_FLOAT_EQ(at.y, PetrolHolesArea::kHoleDepth);
            // The template's indicator is inactive, so an active one shows that the pop has run
            // for this hole.
            EXPECT_TRUE(holes[i]->indicator->GetGameObject().ActiveSelf()) << "a new hole pops";
            drawn.push_back(at);
        }
        // The counter holds the last number handed out: five new holes leave it at 5, and a sixth
        // would be PetrolHole_6.
        EXPECT_EQ(run.Prefs().GetInt(PetrolHolesArea::kNameCounterKey, 0), 5);
    }
    GameRun again(store);
    Field field(again.World(), 5);
    again.test->RunFrames(1);
    const std::vector<PetrolHole*> holes = field.Holes();
    ASSERT_EQ(holes.size(), 5u);
    for (size_t i = 0; i < holes.size(); ++i) {
        EXPECT_EQ(holes[i]->GetGameObject().Name(), "PetrolHole_" + std::to_string(i + 1));
        // Exact equality on purpose: the positions must survive the trip through the stored text
        // without losing float precision.
        EXPECT_EQ(holes[i]->GetTransform().LocalPosition(), drawn[i]);
        EXPECT_FALSE(holes[i]->indicator->GetGameObject().ActiveSelf()) << "a restored hole does not pop";
    }
    // Restored holes keep their stored names and must not draw new numbers from the counter.
    EXPECT_EQ(again.Prefs().GetInt(PetrolHolesArea::kNameCounterKey, 0), 5);
}

TEST(PetrolHolesArea, AFinishedHoleLeavesTheStoredFieldAtOnceAndOnlyOnce) {
    MemoryStore store;
    GameRun run(store);
    Field field(run.World(), 3);
    run.test->RunFrames(1);
    PetrolHole* second = field.Holes()[1];
    second->Finish();
    // The second call must change nothing; PetrolHole_3 has to stay in the record.
    second->Finish();
    PetrolAreaHolder stored;
    // Read before another frame runs, so the record must already have been rewritten inside
    // Finish().
    ASSERT_TRUE(platform::ReadRecord(StoredField(run), stored));
    EXPECT_EQ(stored.names, (std::vector<std::string>{"PetrolHole_1", "PetrolHole_3"}));
    run.test->RunFrames(1);
    EXPECT_EQ(field.Holes().size(), 2u);
}

TEST(PetrolHolesArea, TheFieldDependsOnTheSeedAloneAndAStoredOneOnNoSeed) {
    // Plays one whole run and returns the field it left in the store. The run ends with the call,
    // so passing the same store again acts as a restart.
    const auto fieldOf = [](MemoryStore& store, uint64_t seed) {
        GameRun run(store, seed);
        // Another user of the run's randomness must not move the holes.
        run.test->GetProcess().GetRandom().NextU64();
        Field field(run.World(), 4);
        run.test->RunFrames(1);
        return StoredField(run);
    };
    // Separate stores make each of the three seeds start from an empty one; a shared store would
    // restore the first field instead of drawing.
    MemoryStore first;
    MemoryStore second;
    MemoryStore third;
    const std::string text = fieldOf(first, 7);
    EXPECT_EQ(fieldOf(second, 7), text);
    EXPECT_NE(fieldOf(third, 8), text);
    // The first store already holds the field drawn with seed 7, so seed 9 must have no effect.
    EXPECT_EQ(fieldOf(first, 9), text) << "a stored field is restored whatever the seed";
}

TEST(PetrolHolesArea, AnUnreadableFieldIsDrawnAnewAndTheShorterListCounts) {
    struct Case {
        const char* stored;
        size_t holes;
        bool error;
    };
    // The cut-off text cannot be parsed, so the starting count of 2 is drawn. Two positions with
    // one name give min(2, 1) = 1 hole and no error. Two empty lists are a readable field of no
    // holes, which must not be mistaken for a missing one.
    const Case cases[] = {
        {"{\"positions\": [{\"x\": 1", 2, true},
        {R"({"positions": [{"x": 1, "y": -0.5, "z": 0}, {"x": 0, "y": -0.5, "z": 1}], "names": ["PetrolHole_4"]})",
         1, false},
        {R"({"positions": [], "names": []})", 0, false},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        GameRun run(store);
        // Written before the field is built, so that the area finds this text when it starts.
        run.Prefs().SetString(PetrolHolesArea::kFieldKey, c.stored);
        Field field(run.World(), 2);
        run.test->RunFrames(1);
        EXPECT_EQ(field.Holes().size(), c.holes) << c.stored;
        EXPECT_EQ(run.test->LogCount("[TARN] stored 'PetrolHolesArea' is unreadable"), c.error ? 1u : 0u)
            << c.stored;
        if (c.error) {
            EXPECT_TRUE(run.test->LogContains("{\"positions\": [{\"x\": 1"))
                << "the line quotes the old text";
            EXPECT_NE(StoredField(run), c.stored) << "the new field is saved";
        }
    }
}

TEST(PetrolHolesArea, ABadStoredNameCounterIsClampedWithAWarning) {
    struct Case {
        int32_t stored;
        const char* firstName;
    };
    // A hole's number is the counter plus one. -4 is raised to 0, giving PetrolHole_1; INT32_MAX
    // is lowered by one, so the next number is 2147483647 and the addition does not overflow.
    for (const Case c : {Case{-4, "PetrolHole_1"}, Case{INT32_MAX, "PetrolHole_2147483647"}}) {
        MemoryStore store;
        GameRun run(store);
        run.Prefs().SetInt(PetrolHolesArea::kNameCounterKey, c.stored);
        Field field(run.World(), 1);
        run.test->RunFrames(1);
        ASSERT_EQ(field.Holes().size(), 1u);
        EXPECT_EQ(field.Holes()[0]->GetGameObject().Name(), c.firstName);
        EXPECT_EQ(run.test->LogCount("'PetrolHolesAreaNameCounter'"), 1u);
    }
}

/// The field and a prospection center on its shop, unlocked, its radar and icon in place.
struct Prospection {
    Field field;
    ProspectionCenter* center = nullptr;

    // The field is built first because the center hangs under its shop. The unlock flag is stored,
    // and the fields and images are set, while the object is inactive; enabling it last lets the
    // components start with everything in place.
    Prospection(GameRun& run, int holes, int maxHoles) : field(run.World(), holes) {
        run.Prefs().SetInt(ProspectionChecker::kUnlockedKey, 1);
        GameObject* object = field.shop->GetGameObject().CreateChild("Prospection");
        object->SetActive(false);
        object->AddComponent<ProspectionChecker>();
        center = object->AddComponent<ProspectionCenter>();
        center->maxPetrolHole = maxHoles;
        center->minDistanceFromCenter = 0.5f;
        center->maxDistanceFromCenter = 2.0f;
        center->adImage = object->CreateChild("Icon")->AddComponent<platform::Image>();
        GameObject* radar = object->CreateChild("Radar");
        center->radarImage = radar->CreateChild("Sweep")->AddComponent<platform::Image>();
        object->SetActive(true);
    }
};

TEST(ProspectionCenter, ASweepRefillsTheFieldWithHolesWhereTheRadarPassedThem) {
    MemoryStore store;
    GameRun run(store);
    Prospection scene(run, 2, 6);
    run.test->RunFrames(1);
    std::vector<std::string> before;
    for (const PetrolHole* hole : scene.field.Holes())
        before.push_back(hole->GetGameObject().Name());
    scene.center->Prospect();
    // The scripted ads answer inside the request by default, so the sweep is already on when
    // Prospect() returns.
    EXPECT_TRUE(scene.center->isActivated);
    run.test->RunFor(2.1);
    // Kept as a copy while the sweep has yet to reach the first placement. There are four because
    // the field holds 2 holes of at most 6.
    std::vector<float> placements = scene.center->PendingPlacements();
    ASSERT_EQ(placements.size(), 4u);
    run.test->RunFor(12.0);
    EXPECT_FALSE(scene.center->isActivated);
    const std::vector<PetrolHole*> holes = scene.field.Holes();
    ASSERT_EQ(holes.size(), 6u);
    std::vector<float> turns;
    // Children keep their order of creation, so the two starting holes come first and the swept
    // ones begin at index 2.
    for (size_t i = 2; i < holes.size(); ++i) {
        EXPECT_EQ(holes[i]->GetGameObject().Name(), "PetrolHole_" + std::to_string(i + 1));
        turns.push_back(TurnOf(*holes[i]));
    }
    // The sweep meets the smallest turn first, so the new holes stand in rising order; sorting the
    // placements lets both lists be compared index by index.
    std::sort(placements.begin(), placements.end());
    // Each hole comes up in the frame the sweep passes its placement.
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_GE(turns[i] + 1e-4f, placements[i]) << i;
        // A hole may lie past its placement by 1/600 of a turn, 0.6 degrees, the allowance for one
        // frame of the sweep, plus a rounding margin.
        EXPECT_LE(turns[i], placements[i] + 1.0f / 600.0f + 1e-4f) << i;
    }
    PetrolAreaHolder stored;
    ASSERT_TRUE(platform::ReadRecord(StoredField(run), stored));
    EXPECT_EQ(stored.names.size(), 6u);
    EXPECT_EQ(run.ads.placements, std::vector<std::string>{ProspectionCenter::kRewardedPlacement});
}

TEST(ProspectionCenter, OneSweepPerVideoAndNoneForAFailedOne) {
    struct Case {
        ScriptedAds::Answer answer;
        size_t holes;
    };
    // Twice calls back two times per video, yet the field must stop at its maximum of 3. Failed
    // leaves the single starting hole.
    for (const Case c : {Case{ScriptedAds::Answer::Twice, 3}, Case{ScriptedAds::Answer::Failed, 1}}) {
        MemoryStore store;
        GameRun run(store);
        run.ads.answer = c.answer;
        Prospection scene(run, 1, 3);
        run.test->RunFrames(1);
        scene.center->Prospect();
        scene.center->Prospect();  // during the sweep, or after a failure: one video more, no second sweep
        run.test->RunFor(15.0);
        EXPECT_EQ(scene.field.Holes().size(), c.holes);
    }
}

TEST(ProspectionCenter, ALateAnswerCountsOnceAndASecondProspectionSweepsFromAnEmptyRadar) {
    MemoryStore store;
    GameRun run(store);
    run.ads.answer = ScriptedAds::Answer::Late;
    Prospection scene(run, 0, 2);
    run.test->RunFrames(1);
    scene.center->Prospect();
    scene.center->Prospect();
    EXPECT_EQ(run.ads.pending.size(), 1u) << "no second video while one is awaited";
    // The sweep begins with this answer, not with the request, so the time run afterwards covers
    // it in full.
    run.ads.AnswerLate(true);
    run.test->RunFor(15.0);
    ASSERT_EQ(scene.field.Holes().size(), 2u);
    // The radar stays full after a sweep; the second prospection below therefore has something to
    // reset.
    EXPECT_FLOAT_EQ(scene.center->radarImage->FillAmount(), 1.0f);

    // Emptying the field makes room for the second sweep. Holes() returns a list of its own, so
    // finishing holes does not disturb the loop.
    for (PetrolHole* hole : scene.field.Holes())
        hole->Finish();
    run.test->RunFrames(1);
    scene.center->Prospect();
    run.ads.AnswerLate(true);
    run.test->RunFrames(1);
    EXPECT_FLOAT_EQ(scene.center->radarImage->FillAmount(), 0.0f);
    run.test->RunFor(15.0);
    EXPECT_EQ(scene.field.Holes().size(), 2u);
}

TEST(ProspectionCenter, ASweepCutShortReopensThePlayersJoystick) {
    MemoryStore store;
    GameRun run(store);
    Prospection scene(run, 0, 2);
    auto* player = oilfield_test::AddPlayer(run.World(), glm::vec3(0.0f));
    run.test->RunFrames(1);
    scene.center->Prospect();
    run.test->RunFor(1.0);
    EXPECT_FALSE(player->isJoystickEnabled);
    // No frame runs between this and the check, so the joystick must be given back during the
    // deactivation itself; a sweep that stopped without doing so would leave the player unable to
    // move.
    scene.center->GetGameObject().SetActive(false);
    EXPECT_TRUE(player->isJoystickEnabled);
}

TEST(ProspectionCenter, OneVideoWatchOfflineAndTheIconWithinASecondOfAVideo) {
    MemoryStore store;
    GameRun run(store);
    Prospection scene(run, 1, 3);
    // Half-second frames keep the long wait cheap: ten hours are 72,000 frames.
    run.test->SetFrameSeconds(0.5);
    run.test->RunFor(60.0);
    // Counted after a minute, when the start-up routines have settled. An unchanged count ten
    // hours later shows that waiting for a video does not pile up routines.
    const size_t routines = run.World().Routines().RunningCount();
    run.test->RunFor(10.0 * 3600.0);
    EXPECT_EQ(run.World().Routines().RunningCount(), routines);
    EXPECT_FLOAT_EQ(scene.center->adImage->Alpha(), ProspectionCenter::kIconWaitingAlpha);
    run.ads.ready = true;
    // One second is two frames here, the longest the icon may lag behind a video becoming ready.
    run.test->RunFor(1.0);
    EXPECT_FLOAT_EQ(scene.center->adImage->Alpha(), 1.0f);
}

}  // namespace
