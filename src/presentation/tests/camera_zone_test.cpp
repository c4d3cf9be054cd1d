/*
 * Calls the zones' trigger callbacks directly with the player's box as the collider, then checks
 * which camera the brain reports live, what priority a zone's camera holds and what the
 * per-process history lists. `AddZone` builds a zone with a chosen exit delay, and `TwoZones` has
 * the player enter two of them before a test body starts. Each test runs a frame between creating
 * its zones and the first enter.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text_label.h"
#include "presentation/camera_zone.h"
#include "presentation/oil_camera_zone.h"
#include "presentation/tests/presentation_test_support.h"

namespace {

using platform::testing::TestWorld;
using presentation_testing::CameraScene;

template <class Zone = CameraZone>
Zone* AddZone(platform::World& world, const std::string& name, float waitDuration = 1.0f) {
    // A template, so that `OilCameraZone` gets the same setup. The default wait of 1 second is
    // what the 0.5 second steps below straddle.
    auto* zone = world.CreateObject(name)->AddComponent<Zone>();
    zone->waitDuration = waitDuration;
    zone->blendDefinition = {platform::CameraBlendStyle::EaseInOut, 0.5f};
    return zone;
}

// Gives -1 for a zone without a camera, which stays distinct from the 0 a dropped camera is left
// with.
int PriorityOf(const CameraZone& zone) {
    const platform::VirtualCamera* camera = zone.vcamNew.Get();
    return camera ? camera->Priority() : -1;
}

/// Two overlapping zones the player has walked into, the first one first.
struct TwoZones {
    // Declared first, because the scene and both zones are built from its world, and destroyed
    // last for the same reason.
    TestWorld test;
    CameraScene scene{test.GetWorld()};
    CameraZone* first = AddZone(test.GetWorld(), "First");
    CameraZone* second = AddZone(test.GetWorld(), "Second");

    TwoZones() {
        test.RunFrames(1);
        first->OnTriggerEnter(*scene.body);
        second->OnTriggerEnter(*scene.body);
    }
};

TEST(CameraZones, OverlappingZonesStackAndLeavingTheSecondReturnsToTheFirst) {
    TwoZones zones;
    TestWorld& test = zones.test;
    CameraScene& scene = zones.scene;
    CameraZone* first = zones.first;
    CameraZone* second = zones.second;
    // Priorities climb from 11 in order of entry, while camera names count from 0, so the second
    // zone's 12 belongs to vcam_1.
    EXPECT_EQ(PriorityOf(*first), 11);
    EXPECT_EQ(PriorityOf(*second), 12);
    EXPECT_EQ(scene.Live(), "vcam_1");

    second->OnTriggerExit(*scene.body);
    // Half of the 1 second delay has passed, so the camera left behind still rules; the next 0.6
    // makes 1.1 and ends it.
    test.RunFor(0.5);
    EXPECT_EQ(scene.Live(), "vcam_1");
    test.RunFor(0.6);
    EXPECT_EQ(scene.Live(), "vcam_0");
    EXPECT_EQ(CameraZone::History(test.GetProcess()).size(), 1u);
}

TEST(CameraZones, ReenteringDuringTheExitDelayKeepsTheCameraAndMovesItUp) {
    TwoZones zones;
    TestWorld& test = zones.test;
    CameraScene& scene = zones.scene;
    CameraZone* first = zones.first;
    CameraZone* second = zones.second;
    platform::VirtualCamera* kept = first->vcamNew.Get();

    first->OnTriggerExit(*scene.body);
    test.RunFor(0.5);
    first->OnTriggerEnter(*scene.body);
    // Runs well past the moment the first exit's delay would have ended, so a drop still pending
    // after the re-entry would show as a lost camera.
    test.RunFor(2.0);
    EXPECT_EQ(first->vcamNew.Get(), kept);
    // Moving up gives 12 and not 13: the numbers fit 10 plus the zone's place in the history, here
    // second of two.
    EXPECT_EQ(PriorityOf(*first), 12);
    const std::vector<platform::Ref<CameraZone>>& history = CameraZone::History(test.GetProcess());
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Get(), second);
    EXPECT_EQ(history[1].Get(), first);
    EXPECT_EQ(scene.Live(), "vcam_0");
}

TEST(CameraZones, WithNoExitDelayTheCameraIsDroppedAtOnce) {
    TestWorld test;
    CameraScene scene(test.GetWorld());
    CameraZone* zone = AddZone(test.GetWorld(), "Zone", 0.0f);
    test.RunFrames(1);
    zone->OnTriggerEnter(*scene.body);
    // Fetched before the exit, so the dropped camera's own priority can be read afterwards.
    platform::VirtualCamera* camera = zone->vcamNew.Get();
    ASSERT_NE(camera, nullptr);
    zone->OnTriggerExit(*scene.body);
    EXPECT_EQ(camera->Priority(), 0);
    EXPECT_TRUE(CameraZone::History(test.GetProcess()).empty());
    EXPECT_EQ(scene.Live(), "PlayerCamera");
}

TEST(CameraZones, OnlyThePlayerMovesTheCameraAndAnExitWithoutEntryDropsNothing) {
    TestWorld test;
    CameraScene scene(test.GetWorld());
    CameraZone* zone = AddZone(test.GetWorld(), "Zone", 0.0f);
    // Touches triggers as the player does, but its object has no "Player" tag.
    auto* crate = test.GetWorld().CreateObject("Crate")->AddComponent<platform::BoxCollider>();
    test.RunFrames(1);
    zone->OnTriggerEnter(*crate);
    EXPECT_EQ(zone->vcamNew.Get(), nullptr);
    zone->OnTriggerExit(*scene.body);
    test.RunFrames(2);
    EXPECT_EQ(scene.Live(), "PlayerCamera");
    EXPECT_TRUE(CameraZone::History(test.GetProcess()).empty());
}

TEST(CameraZones, AfterASceneReloadAZoneBlendsInAgain) {
    TestWorld test;
    platform::World& world = test.GetWorld();
    CameraScene* scene = nullptr;
    std::unique_ptr<CameraScene> holder;
    // Each load replaces the previous `CameraScene`, whose pointers belong to objects of the scene
    // before; `scene` follows the newest one.
    world.Scenes().Register("zones", [&](platform::World& into) {
        holder = std::make_unique<CameraScene>(into);
        scene = holder.get();
        AddZone(into, "Zone");
        return true;
    });
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(world.Scenes().Load("zones"));
        test.RunFrames(1);
        auto* zone = world.Find("Zone")->GetComponent<CameraZone>();
        zone->OnTriggerEnter(*scene->body);
        // The same 11 and vcam_0 on both passes: a history or camera count surviving the reload
        // would give 12 or vcam_1 on the second.
        EXPECT_EQ(PriorityOf(*zone), 11);
        EXPECT_EQ(scene->Live(), "vcam_0");
    }
}

TEST(CameraZones, TheZoneNameShowsOnTheFirstThreeEntriesOnlyAcrossRestarts) {
    // Outlives both test worlds, so the count of showings carries over from one launch to the
    // next.
    platform::MemoryStore store;
    std::vector<std::string> shown;
    for (int launch = 0; launch < 2; ++launch) {
        TestWorld test(store);
        CameraScene scene(test.GetWorld());
        auto* label = test.GetWorld().CreateObject("Warning")->AddComponent<platform::TextLabel>();
        auto* manager = test.GetWorld().CreateObject("GameManager")->AddComponent<GameManager>();
        manager->warningText = label;
        auto* zone = AddZone<OilCameraZone>(test.GetWorld(), "Dock", 0.0f);
        zone->zoneName = "DOCK";
        test.RunFrames(1);
        for (int entry = 0; entry < 2; ++entry) {
            // Emptied before each entry, so an entry that writes nothing reads as "" and not as
            // the previous name.
            label->text.clear();
            zone->OnTriggerEnter(*scene.body);
            shown.push_back(label->text);
            zone->OnTriggerExit(*scene.body);
            test.RunFrames(1);
        }
    }
    // Two launches of two entries make four; the fourth shows nothing and leaves the stored count
    // at 3.
    EXPECT_EQ(shown, (std::vector<std::string>{"DOCK", "DOCK", "DOCK", ""}));
    EXPECT_EQ(store.GetInt("zone_DOCK_written"), 3);
}

}  // namespace
