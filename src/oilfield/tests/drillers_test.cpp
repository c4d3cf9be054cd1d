/*
 * Tests the garage, its trucks, their stored records and the hose hand-over by playing small
 * scenes in simulated time. A scene test builds a memory store, a run on top of it and then a
 * Garage; preferences that describe an earlier session are written before the Garage, so that its
 * start finds them. TakeTruck and Drill bring a truck from the garage to a finished drilling, and
 * StoreRecord seeds rigs that were drilled earlier. Time moves only through the run's frame calls,
 * so the order of waits and checks matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "oilfield/driller_state.h"
#include "oilfield/player_drill_connecter.h"
#include "oilfield/survey_checker.h"
#include "oilfield_test_support.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/json/json_record.h"
#include "platform/scene/process.h"
#include "platform/store/memory_store.h"
#include "platform/ui/text_label.h"

namespace {

using oilfield_test::AddRig;
using oilfield_test::GameRun;
using oilfield_test::Garage;
using oilfield_test::ScriptedAds;
using platform::GameObject;
using platform::MemoryStore;

constexpr glm::vec3 kGaragePoint{10.0f, 0.0f, 0.0f};

/// Lets the scene start, then stands the player in the garage's zone until a truck is taken (none within
/// 2 s: null); `rollOut` lets it roll out of the garage too.
Driller* TakeTruck(GameRun& run, Garage& scene, bool rollOut = true) {
    // The count is taken after these frames, so that rigs rebuilt at the start are not mistaken
    // for the new truck.
    run.test->RunFrames(2);
    const size_t before = scene.Drillers().size();
    scene.player->GetTransform().SetPosition(kGaragePoint);
    if (!run.test->RunUntil([&] { return scene.Drillers().size() > before; }, 2.0))
        return nullptr;
    // A caller that passes false sees the state at the moment of taking, before the countdown
    // restarted at 10 has lost a second.
    if (rollOut)
        run.test->RunFor(1.5);
    return scene.Drillers().back();
}

/// Drills `truck` where it stands and lets the unfolding end.
void Drill(GameRun& run, Driller& truck) {
    // Construct only starts the drilling; its results are read after this time has passed.
    truck.Construct();
    run.test->RunFor(4.5);
}

// Writes a record as an earlier session would have left it. The storageKey inside `state` is
// overwritten with one built from the id, such as DrillerGarage_3 for id 3, and RecordKey derives
// the preference key from that.
void StoreRecord(GameRun& run, int id, const DrillerState& state) {
    DrillerState record = state;
    record.storageKey = "DrillerGarage_" + std::to_string(id);
    run.Prefs().SetString(DrillerState::RecordKey(record.storageKey), platform::WriteRecord(record));
}

TEST(DrillerGarage, TheLabelShowsMinutesAndSecondsOrReadyAtZero) {
    // 125 s is 2 * 60 + 5, hence 02:05, and 3600 s stays 60:00 because the label has no hour part.
    // Zero and negative values share the ready text.
    const std::pair<int32_t, const char*> cases[] = {
        {125, "02:05"}, {50, "00:50"}, {3600, "60:00"}, {0, "Build\nDriller"}, {-3, "Build\nDriller"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DrillerGarage::TimerText(seconds), text) << seconds;
}

TEST(DrillerGarage, StandingStillASecondAtZeroTakesATruckAndRestartsTheCountdown) {
    // A stored timer below zero has to behave like zero: the truck still takes one second of
    // standing still.
    for (const int32_t storedTimer : {0, -3}) {
        MemoryStore store;
        GameRun run(store);
        run.Prefs().SetInt("DrillerGarage_timer", storedTimer);
        Garage scene(run);
        // The measured span includes TakeTruck's two opening frames, which the 0.1 s tolerance has
        // to absorb.
        const double start = run.test->GetProcess().GetWorld().GetClock().Time();
        Driller* truck = TakeTruck(run, scene, false);
        ASSERT_NE(truck, nullptr) << "stored timer " << storedTimer;
        EXPECT_NEAR(run.test->GetProcess().GetWorld().GetClock().Time() - start, 1.0, 0.1)
            << "a second's hold";
        EXPECT_EQ(truck->storageKey, "DrillerGarage_0");
        EXPECT_EQ(truck->player.Get(), scene.player);
        EXPECT_FALSE(scene.player->GetGameObject().ActiveSelf());
        EXPECT_EQ(scene.DoorTriggers(), (std::vector<std::string>{"Open", "Close"}));
        EXPECT_EQ(run.Prefs().GetInt("DrillerGarage_drillerCounter", 0), 1);
        EXPECT_EQ(scene.garage->timer(), 10);
        EXPECT_EQ(scene.garage->activeDrillerCount, 1);
        EXPECT_TRUE(run.Prefs().HasKey("DrillerGarage_0_driller"));
        // The extra quarter second keeps the check away from a tick boundary: three full seconds
        // have gone, so 10 - 3 = 7.
        run.test->RunFor(3.25);
        EXPECT_EQ(scene.garage->timer(), 7);
        EXPECT_EQ(scene.garage->timerText->text, "00:07");
    }
}

TEST(DrillerGarage, NothingStartsWhileLockedOrCountingDownWithoutAVideo) {
    // With false the garage is locked; with true it is open but has 30 s left. Either way
    // TakeTruck's two seconds end without a truck, and the player object stays active because
    // nobody was seated.
    for (const bool carried : {false, true}) {
        MemoryStore store;
        GameRun run(store);
        if (carried)
            run.Prefs().SetInt("DrillerGarage_timer", 30);
        Garage scene(run, 3, carried);
        EXPECT_EQ(TakeTruck(run, scene), nullptr) << (carried ? "counting down" : "locked");
        EXPECT_TRUE(scene.player->GetGameObject().ActiveSelf());
    }
}

TEST(DrillerGarage, TheCountdownWaitsWhileMoreThanTheLimitAreActive) {
    // The limit itself still counts down: with 5 active, 3.1 s take the timer from 20 to 17. With
    // 6 it stays at 20.
    for (const int32_t active : {5, 6}) {
        MemoryStore store;
        GameRun run(store);
        run.Prefs().SetInt("DrillerGarage_timer", 20);
        Garage scene(run);
        scene.garage->activeDrillerCount = active;
        run.test->RunFor(3.1);
        EXPECT_EQ(scene.garage->timer(), active > 5 ? 20 : 17) << active << " active";
    }
}

TEST(DrillerGarage, LevelsSetTheCountdownAndTheOilFigureOnlyFromOneToThree) {
    MemoryStore store;
    GameRun run(store);
    Garage scene(run);
    // The levels are applied in this order to one garage. Levels 0 and 4 therefore show the
    // starting value of 10 being kept, and -1 at the end shows the 30 from level 3 being kept.
    const std::pair<int, int32_t> times[] = {{0, 10}, {4, 10}, {1, 50}, {2, 40}, {3, 30}, {-1, 30}};
    for (const auto& [level, expected] : times) {
        scene.garage->SetDrillerProductionTime(level);
        EXPECT_EQ(scene.garage->drillerProductionTime, expected) << level;
    }
    scene.garage->SetOilAmount(3);
    // Level 7 is outside the range, so the 400 set by level 3 must remain.
    scene.garage->SetOilAmount(7);
    EXPECT_FLOAT_EQ(scene.garage->oilAmountForDriller, 400.0f);
}

TEST(DrillerGarage, AStartRebuildsTheCountedDriversInOrderAndSkipsOnesWithoutARecord) {
    MemoryStore store;
    GameRun run(store);
    // A counter of 4 covers the ids 0 to 3. Id 2 gets no record below, so the rebuild has to step
    // over it and still reach 3.
    run.Prefs().SetInt("DrillerGarage_drillerCounter", 4);
    DrillerState rig;
    rig.isConstructed = true;
    rig.position = {0.0f, 0.0f, 30.0f};
    // -1 stands for no socket, so each rebuilt rig gives its hose to the player; that is why the
    // carrier ends up with three.
    rig.connectedSlotId = -1;
    for (const int id : {0, 1, 3})
        StoreRecord(run, id, rig);
    Garage scene(run);
    run.test->RunFrames(2);
    std::vector<std::string> keys;
    for (const Driller* driller : scene.Drillers())
        keys.push_back(driller->storageKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"DrillerGarage_0", "DrillerGarage_1", "DrillerGarage_3"}));
    EXPECT_EQ(run.test->LogCount("counts driller 2 but holds no record"), 1u);
    EXPECT_TRUE(scene.player->GetGameObject().ActiveSelf()) << "nobody is seated in a fresh truck";
    auto* carrier = scene.player->GetComponent<PlayerDrillConnecter>();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->drillers.size(), 3u);
}

TEST(DrillerGarage, AHugeStoredCounterIsCappedWithOneWarning) {
    MemoryStore store;
    GameRun run(store);
    run.Prefs().SetInt("DrillerGarage_drillerCounter", 2000000000);
    Garage scene(run);
    EXPECT_EQ(scene.garage->drillerCounter(), DrillerGarage::kMaxDrillerCounter);
    // The second read is deliberate: the count of one below shows that the warning is not repeated
    // with each call.
    EXPECT_EQ(scene.garage->drillerCounter(), DrillerGarage::kMaxDrillerCounter);
    EXPECT_EQ(run.test->LogCount("'DrillerGarage_drillerCounter' = 2000000000 is out of range"), 1u);
}

TEST(DrillerGarage, AVideoBuysATruckOnlyWhenWatchedAndOnlyOnce) {
    struct Case {
        ScriptedAds::Answer answer;
        size_t trucks;
    };
    // A second answer to the same request may not buy another truck, so the Twice case expects 1,
    // the same as Watched.
    for (const Case c : {Case{ScriptedAds::Answer::Watched, 1}, Case{ScriptedAds::Answer::Failed, 0},
                         Case{ScriptedAds::Answer::Twice, 1}}) {
        MemoryStore store;
        GameRun run(store);
        // With 30 s on the countdown no truck becomes free while the test runs, so one that
        // appears was bought by the video.
        run.Prefs().SetInt("DrillerGarage_timer", 30);
        run.ads.answer = c.answer;
        Garage scene(run);
        run.test->RunFor(2.0);
        EXPECT_FALSE(scene.garage->AdIconShown());
        run.ads.ready = true;
        run.test->RunFor(1.0);
        EXPECT_TRUE(scene.garage->AdIconShown());
        EXPECT_TRUE(scene.garage->adImageObject->ActiveSelf());
        Driller* truck = TakeTruck(run, scene, false);
        EXPECT_EQ(scene.Drillers().size(), c.trucks);
        EXPECT_EQ(run.ads.placements, std::vector<std::string>{DrillerGarage::kRewardedPlacement});
        const int32_t bought = GameManager::TotalDrillersBought(run.test->GetProcess());
        EXPECT_EQ(bought, static_cast<int32_t>(c.trucks));
        // A purchase restarts the countdown at 10. After a failure about 5 s have gone, 2 and 1
        // waited above and 2 inside TakeTruck, so roughly 25 of the 30 are left.
        if (truck)
            EXPECT_EQ(scene.garage->timer(), 10);
        else
            EXPECT_GE(scene.garage->timer(), 25) << "a failed video changes nothing";
    }
}

TEST(DrillerGarage, OneVideoWatchOfflineWhateverTheHours) {
    MemoryStore store;
    GameRun run(store);
    // 72000 s is 20 hours, so the countdown outlasts the ten hours simulated below and no truck
    // becomes free in between.
    run.Prefs().SetInt("DrillerGarage_timer", 36000 * 2);
    Garage scene(run);
    // Half-second frames hold ten simulated hours down to 72000 frames.
    run.test->SetFrameSeconds(0.5);
    run.test->RunFor(60.0);
    // Sampled after a minute, so that start-up routines have had time to end. A watch that started
    // another routine at each check would show up as a higher count after the long run.
    const size_t routines = run.World().Routines().RunningCount();
    run.test->RunFor(10.0 * 3600.0);
    EXPECT_EQ(run.World().Routines().RunningCount(), routines);
    run.ads.ready = true;
    run.test->RunFor(1.0);
    EXPECT_TRUE(scene.garage->AdIconShown());
}

TEST(Driller, ANewDrillerTakesTheCounterAsItsId) {
    MemoryStore store;
    GameRun run(store);
    run.Prefs().SetInt("DrillerGarage_drillerCounter", 4);
    // Ids 0 to 3 all get a record, so the rebuild leaves no gap; the new truck then takes 4 and
    // moves the counter to 5.
    for (int id = 0; id < 4; ++id)
        StoreRecord(run, id, DrillerState{{0.0f, 0.0f, 30.0f}, true, -1, 0.0f, "none", 100.0f, ""});
    Garage scene(run);
    Driller* truck = TakeTruck(run, scene);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->storageKey, "DrillerGarage_4");
    EXPECT_EQ(run.Prefs().GetInt("DrillerGarage_drillerCounter", 0), 5);
    EXPECT_TRUE(run.Prefs().HasKey("DrillerGarage_4_driller"));
}

TEST(Driller, WithoutAPlayerANewTruckStaysParkedWithAWarning) {
    MemoryStore store;
    GameRun run(store);
    Garage scene(run);
    run.test->RunFrames(2);
    // The player goes only after the scene has started, so the garage is already running when it
    // finds nobody to seat.
    run.World().Destroy(&scene.player->GetGameObject());
    run.test->RunFrames(1);
    // With -1 the garage makes a new truck instead of rebuilding a stored one; the warning checked
    // below shows that it received id 0.
    scene.garage->AddDriller(-1);
    const std::vector<Driller*> trucks = scene.Drillers();
    ASSERT_EQ(trucks.size(), 1u);
    EXPECT_EQ(trucks[0]->player.Get(), nullptr);
    EXPECT_FALSE(trucks[0]->isConstructed);
    EXPECT_EQ(run.test->LogCount("driller 'DrillerGarage_0' finds no player; it stays parked"), 1u);
    trucks[0]->Construct();
    run.test->RunFor(5.0);
    EXPECT_FALSE(trucks[0]->drillerState.isConstructed) << "a parked truck cannot drill";
}

TEST(Driller, TheCameraFollowsTheTruckAndAGoneOneHandsThePlayerToTheLiveCamera) {
    MemoryStore store;
    GameRun run(store);
    GameObject* brainObject = run.World().CreateObject("Main Camera");
    brainObject->AddComponent<platform::CameraBrain>();
    Lazy::Of(run.test->GetProcess()).mainCameraTransform = &brainObject->GetTransform();
    auto* walking = run.World().CreateObject("PlayerCamera")->AddComponent<platform::VirtualCamera>();
    walking->body = platform::CameraBody::FramingFollower;
    walking->cameraDistance = 16.0f;
    auto* temporary = run.World().CreateObject("Closeup")->AddComponent<platform::VirtualCamera>();
    temporary->body = platform::CameraBody::FramingFollower;
    // The high priority makes this camera the live one, so the truck takes it over and not the
    // walking camera.
    temporary->SetPriority(1000);
    Garage scene(run, 0);
    Driller* truck = TakeTruck(run, scene);
    ASSERT_NE(truck, nullptr);
    ASSERT_EQ(truck->vCam.Get(), temporary);
    EXPECT_EQ(temporary->follow.Get(), &truck->GetTransform());
    EXPECT_FLOAT_EQ(temporary->cameraDistance, 30.0f);
    // The truck still refers to this camera when it is destroyed. Construct then has to give the
    // player to the camera that is live by that time, which after one frame is the walking one.
    run.World().Destroy(&temporary->GetGameObject());
    run.test->RunFrames(1);
    truck->Construct();
    EXPECT_EQ(walking->follow.Get(), &scene.player->GetTransform());
    EXPECT_FLOAT_EQ(walking->cameraDistance, Driller::kWalkingCameraDistance);
}

TEST(Driller, TheDetectorStageFollowsTheClosenessAndHoldsOutsideItsBands) {
    // The expected values fit 1 - distance / 6: a distance of 3 gives 0.5, and 9 gives -0.5. The
    // result is not clamped at zero, and the table below feeds such a negative value to
    // DetectorStage.
    EXPECT_FLOAT_EQ(Driller::Closeness(0.0f, 6.0f), 1.0f);
    EXPECT_FLOAT_EQ(Driller::Closeness(3.0f, 6.0f), 0.5f);
    EXPECT_LT(Driller::Closeness(9.0f, 6.0f), 0.0f);
    // With a step of 0.25, 0.9 lies in the top band (0.75 to 1) and gives stage 3, while 0.1 lies
    // in the lowest and gives 0. The values 0, 0.75 and 1 sit on band edges and give -1, as does a
    // negative closeness, which leaves the shown stage as it was.
    const std::pair<float, int> cases[] = {{0.9f, 3},  {0.6f, 2},   {0.3f, 1},  {0.1f, 0},
                                           {1.0f, -1}, {0.75f, -1}, {0.0f, -1}, {-0.5f, -1}};
    for (const auto& [closeness, stage] : cases)
        EXPECT_EQ(Driller::DetectorStage(closeness, 0.25f), stage) << closeness;
}

TEST(Driller, AReleasedStickEasesTheTruckToAStopThreePercentAStep) {
    MemoryStore store;
    GameRun run(store);
    Garage scene(run, 0);
    Driller* truck = TakeTruck(run, scene);
    ASSERT_NE(truck, nullptr);
    run.test->SetJoystick(0.0f, 1.0f);
    run.test->RunFor(1.0);
    auto* body = truck->GetComponent<platform::Rigidbody>();
    const float driving = body->velocity.z;
    EXPECT_GT(driving, 1.0f);
    EXPECT_NEAR(body->velocity.x, 0.0f, 1e-4f) << "stick up drives straight along +z";
    run.test->SetJoystick(0.0f, 0.0f);
    // At 0.02 s a frame carries one easing step, so the two readings below are a single factor of
    // 0.97 apart. A different frame length would break that comparison.
    run.test->SetFrameSeconds(0.02);
    run.test->RunFrames(1);
    const float first = body->velocity.z;
    run.test->RunFrames(1);
    EXPECT_NEAR(body->velocity.z, 0.97f * first, 1e-4f);
    EXPECT_LT(first, driving);
    EXPECT_LT(truck->currentSpeed, truck->speed);
}

TEST(Driller, TheClaimedHoleGivesMoreTheNearerTheRig) {
    struct Case {
        float distance;
        float oil;
        bool claims;
    };
    // The oil is the rig's own 100 plus 1000 times the closeness. At distance 3 that is 100 + 1000
    // * 0.5 = 600, and at 5.99 it is 100 + 1000 * 0.01 / 6 = 101.6667. At exactly 6 the closeness
    // is 0 and the hole is not claimed.
    for (const Case c : {Case{0.0f, 1100.0f, true}, Case{3.0f, 600.0f, true}, Case{5.99f, 101.6667f, true},
                         Case{6.0f, 100.0f, false}, Case{9.0f, 100.0f, false}}) {
        MemoryStore store;
        GameRun run(store);
        oilfield_test::Field field(run.World(), 0);
        run.test->RunFrames(1);
        // The hole is placed relative to the field, the rig in world space, which is where the
        // rig's offsets of 10 and 20 come from. The hole's height of -0.5 must not count, or
        // distance 0 would give less than 1100.
        PetrolHole* hole = field.area->CreatePetrolHole({0.0f, -0.5f, 0.0f}, "");
        Driller* rig = AddRig(run.World(), "Rig", 100.0f);
        rig->GetTransform().SetPosition({10.0f + c.distance, 0.0f, 20.0f});
        rig->FindClosestPetrolHole();
        EXPECT_NEAR(rig->drillerState.oilAmount, c.oil, 0.01f) << c.distance;
        EXPECT_FLOAT_EQ(rig->drillerState.initialAmount, rig->drillerState.oilAmount);
        EXPECT_EQ(hole->driller.Get() == rig, c.claims) << c.distance;
        EXPECT_EQ(rig->drillerState.petrolHole, c.claims ? "PetrolHole_1" : "none");
    }
}

TEST(Driller, AFieldWithNoHolesUnlocksProspectionOnce) {
    MemoryStore store;
    GameRun run(store);
    oilfield_test::Field field(run.World(), 0);
    GameObject* center = run.World().CreateObject("Prospection");
    center->AddComponent<ProspectionChecker>();
    run.test->RunFrames(1);
    EXPECT_FALSE(center->ActiveSelf());
    // Both rigs search the empty field. The second search must not queue the camera again, so the
    // visit list holds a single entry.
    for (int i = 0; i < 2; ++i)
        AddRig(run.World(), "Rig" + std::to_string(i), 100.0f)->FindClosestPetrolHole();
    EXPECT_TRUE(center->ActiveSelf());
    EXPECT_EQ(run.Prefs().GetInt(ProspectionChecker::kUnlockedKey, 0), 1);
    EXPECT_EQ(run.camera.visits, std::vector<std::string>{"Prospection"});
}

TEST(Driller, DrillingOnceWhateverTheClicksWithTheTourOnlyTheFirstTime) {
    MemoryStore store;
    GameRun run(store);
    Garage scene(run, 0);
    Driller* truck = TakeTruck(run, scene);
    ASSERT_NE(truck, nullptr);
    truck->Construct();
    // This call comes while the first drilling is still under way; the total of 1 below shows that
    // it adds nothing.
    truck->Construct();
    run.test->RunFor(4.5);
    EXPECT_TRUE(truck->drillerState.isConstructed);
    EXPECT_EQ(GameManager::TotalOilDrills(run.test->GetProcess()), 1);
    EXPECT_EQ(run.camera.visits, (std::vector<std::string>{"Truck", "OilTank"}));
    EXPECT_TRUE(scene.player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(truck->drillerAnimator->GetGameObject().ActiveSelf());
    EXPECT_EQ(truck->ropeEnd->Parent(), &scene.player->GetTransform()) << "the player holds the hose";

    // Touching the drilled rig does not put the player back in.
    truck->OnCollisionEnter(*scene.player->GetComponent<platform::CapsuleCollider>());
    EXPECT_EQ(truck->player.Get(), nullptr);

    // The next truck drills without a tour.
    run.Prefs().SetInt("DrillerGarage_timer", 0);
    // The player leaves the zone for two frames, so that TakeTruck's move back counts as a new
    // arrival.
    scene.player->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    run.test->RunFrames(2);
    Driller* second = TakeTruck(run, scene);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, truck);
    Drill(run, *second);
    EXPECT_EQ(GameManager::TotalOilDrills(run.test->GetProcess()), 2);
    EXPECT_EQ(run.camera.visits.size(), 2u);
}

TEST(Driller, TheSmallSpillPlaysBelowSixHundred) {
    // The two amounts sit on either side of the border: 599.9 plays entry 1 of the spill list, and
    // 600 already plays entry 0.
    for (const float oil : {599.9f, 600.0f}) {
        MemoryStore store;
        GameRun run(store);
        Garage scene(run, 0);
        Driller* truck = TakeTruck(run, scene);
        ASSERT_NE(truck, nullptr);
        // The scene has no holes, so no claim adds to the amount set here before drilling.
        truck->drillerState.oilAmount = oil;
        Drill(run, *truck);
        const bool small = oil < 600.0f;
        EXPECT_EQ(truck->oilSpillfxList[1]->PlayCount(), small ? 1 : 0) << oil;
        EXPECT_EQ(truck->oilSpillfxList[0]->PlayCount(), small ? 0 : 1) << oil;
    }
}

TEST(Driller, ARigRunningDryFinishesOnceAndFreesItsSocketAndHole) {
    MemoryStore store;
    GameRun run(store);
    Garage scene(run, 1);
    Driller* truck = TakeTruck(run, scene);
    ASSERT_NE(truck, nullptr);
    // Onto the only hole.
    truck->GetTransform().SetPosition(scene.field.Holes()[0]->GetTransform().Position());
    Drill(run, *truck);
    ASSERT_NE(truck->petrolHole.Get(), nullptr);
    // `truck` dangles once the rig is destroyed, whereas the handle turns false, so the check
    // after the wait goes through `rig`.
    const platform::Ref<Driller> rig = truck;
    scene.player->GetComponent<PlayerDrillConnecter>()->Connect(*scene.tank);
    ASSERT_EQ(scene.tank->connections[0].driller.Get(), truck);
    EXPECT_EQ(scene.garage->activeDrillerCount, 1);
    truck->UseVolume(truck->drillerState.oilAmount);
    // The rig is already dry here. Were it to finish a second time, the active count would drop
    // below the 0 expected next.
    truck->UseVolume(5.0f);
    EXPECT_TRUE(truck->IsFinishing());
    EXPECT_EQ(scene.garage->activeDrillerCount, 0);
    run.test->RunFor(9.0);
    EXPECT_FALSE(rig);
    EXPECT_FALSE(scene.tank->connections[0].driller);
    EXPECT_TRUE(scene.field.Holes().empty());
    EXPECT_EQ(scene.garage->activeDrillerCount, 0);
}

TEST(Driller, EveryPhaseIsRestoredFromItsRecord) {
    enum class Phase { Carried, Plugged, BadSocket, Dry };
    // Carried keeps the stored socket of -1, and Plugged names socket 1. BadSocket names 7, which
    // the tank does not have, so that rig must fall back to being carried with its socket reset to
    // -1. Dry has no oil left.
    for (const Phase phase : {Phase::Carried, Phase::Plugged, Phase::BadSocket, Phase::Dry}) {
        MemoryStore store;
        GameRun run(store);
        run.Prefs().SetInt("DrillerGarage_drillerCounter", 1);
        DrillerState record{{12.0f, 0.0f, 20.0f}, true, -1, 50.0f, "PetrolHole_1", 600.0f, ""};
        if (phase == Phase::Plugged)
            record.connectedSlotId = 1;
        if (phase == Phase::BadSocket)
            record.connectedSlotId = 7;
        if (phase == Phase::Dry)
            record.oilAmount = 0.0f;
        StoreRecord(run, 0, record);
        Garage scene(run, 2);
        run.test->RunFrames(3);
        const std::vector<Driller*> rigs = scene.Drillers();
        const auto* carrier = scene.player->GetComponent<PlayerDrillConnecter>();
        // A dry rig is not rebuilt, and the hole it had claimed goes too: of the two holes only
        // PetrolHole_2 remains.
        if (phase == Phase::Dry) {
            EXPECT_TRUE(rigs.empty());
            ASSERT_EQ(scene.field.Holes().size(), 1u);
            EXPECT_EQ(scene.field.Holes()[0]->GetGameObject().Name(), "PetrolHole_2");
            EXPECT_EQ(scene.garage->activeDrillerCount, 0);
            continue;
        }
        ASSERT_EQ(rigs.size(), 1u);
        Driller* rig = rigs[0];
        EXPECT_EQ(rig->GetTransform().Position(), record.position);
        EXPECT_EQ(scene.field.Holes()[0]->driller.Get(), rig) << "the claim is restored";
        // A plugged rig gives the player nothing to hold, so no connecter may have been added, not
        // even an empty one.
        if (phase == Phase::Plugged) {
            EXPECT_EQ(scene.tank->connections[1].driller.Get(), rig);
            EXPECT_EQ(rig->ropeEnd->Parent(), scene.tank->connections[1].tankSlot.Get());
            EXPECT_EQ(carrier, nullptr);
        } else {
            ASSERT_NE(carrier, nullptr);
            EXPECT_EQ(carrier->drillers.size(), 1u);
            EXPECT_EQ(rig->ropeEnd->Parent(), &scene.player->GetTransform());
            // With the hose still in hand, the player resumes beside the rig at its exit point,
            // not at the scene's starting place.
            EXPECT_EQ(scene.player->GetTransform().Position(), rig->exitPosition->Position());
            EXPECT_EQ(rig->drillerState.connectedSlotId, -1);
        }
    }
}

TEST(Driller, AnUnreadableRecordCountsAsAbsentWithOneErrorNamingItsKey) {
    // The strings fail in three ways: JSON cut off in the middle, valid JSON that is an array and
    // not an object, and text where a number belongs.
    for (const char* stored : {"{\"position\": {\"x\": ", "[1, 2]", "{\"oilAmount\": \"lots\"}"}) {
        MemoryStore store;
        GameRun run(store);
        run.Prefs().SetInt("DrillerGarage_drillerCounter", 1);
        run.Prefs().SetString("DrillerGarage_0_driller", stored);
        Garage scene(run, 0);
        run.test->RunFrames(3);
        EXPECT_EQ(run.test->LogCount("stored driller record 'DrillerGarage_0_driller' is unreadable"), 1u)
            << stored;
        // A counted id with no stored record at all is skipped, but this one still yields a truck.
        // It starts from default values, not drilled and with 100 oil.
        const std::vector<Driller*> trucks = scene.Drillers();
        ASSERT_EQ(trucks.size(), 1u) << stored;
        EXPECT_FALSE(trucks[0]->drillerState.isConstructed);
        EXPECT_FLOAT_EQ(trucks[0]->drillerState.oilAmount, 100.0f);
        EXPECT_EQ(trucks[0]->player.Get(), scene.player) << "a truck that never drilled is driven again";
    }
}

TEST(Driller, ARestoredClaimKeepsASecondTruckFromBeingPaidForTheSameHole) {
    MemoryStore store;
    GameRun run(store);
    run.Prefs().SetInt("DrillerGarage_drillerCounter", 1);
    // The stored rig is plugged into socket 0 and names PetrolHole_1, the only hole in this scene,
    // so the second truck can find nothing unclaimed.
    StoreRecord(run, 0, DrillerState{{12.0f, 0.0f, 20.0f}, true, 0, 50.0f, "PetrolHole_1", 600.0f, ""});
    Garage scene(run, 1);
    Driller* truck = TakeTruck(run, scene);
    ASSERT_NE(truck, nullptr);
    ASSERT_EQ(truck->storageKey, "DrillerGarage_1");
    truck->GetTransform().SetPosition(scene.field.Holes()[0]->GetTransform().Position());
    Drill(run, *truck);
    // Standing right on a free hole would give 1100. The plain 100 shows that the restored claim
    // was respected.
    EXPECT_FLOAT_EQ(truck->drillerState.initialAmount, 100.0f);
    EXPECT_EQ(truck->drillerState.petrolHole, "none");
}

}  // namespace
