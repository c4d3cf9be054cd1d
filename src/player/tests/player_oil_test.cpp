/*
 * Covers what the game's player adds to plain walking: its starting place, the capacity and speed
 * upgrades, its entries in Lazy, the hand and the arrow, giving way to a vehicle, and the joystick
 * closing during camera flights. The start tests build their own worlds over a MemoryStore,
 * because stored values must be there before the player starts. The others use the shared fixture,
 * whose MakeGamePlayer returns a player that has already run its first frame. Upgrades are called
 * both directly and through their registered names.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "configurable/tarn_configurable_attribute.h"
#include "frame/camera_focus_service.h"
#include "frame/lazy.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/renderer.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"
#include "player/guide_arrow.h"
#include "player_test_support.h"

namespace {

using platform::GameObject;
using platform::Ref;
using player_test::GamePlayer;
using player_test::PlayerTest;
using player_test::PushStick;

using PlayerOilTest = PlayerTest;

// A site counts when its stored value is exactly 0; an absent key, a negative and a positive
// amount do not. One such site, whichever it is, gives midPosition, and both together give
// forkliftSidePosition. An absent key must therefore not be taken for a 0.
TEST(PlayerOilStart, StartsWhereTheTwoHarbourSitesPutIt) {
    struct Case {
        std::optional<int> barrelGenerator;
        std::optional<int> productionLine;
        // Points to a member, so the expected place is read from the very player under test and
        // the table holds whatever coordinates the class sets.
        glm::vec3 PlayerOil::*expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, &PlayerOil::initialPos},
        {-1, -1, &PlayerOil::initialPos},
        {250, -7, &PlayerOil::initialPos},
        {0, std::nullopt, &PlayerOil::midPosition},
        {std::nullopt, 0, &PlayerOil::midPosition},
        {-1, 0, &PlayerOil::midPosition},
        {0, 300, &PlayerOil::midPosition},
        {0, 0, &PlayerOil::forkliftSidePosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.barrelGenerator.value_or(-99) << " and "
                                        << c.productionLine.value_or(-99) << " (-99: absent)");
        // A new store for each row, since a key left over from an earlier one would spoil the rows
        // where it has to be absent.
        platform::MemoryStore store;
        if (c.barrelGenerator)
            store.SetInt(PlayerOil::kBarrelGeneratorMoneyKey, *c.barrelGenerator);
        if (c.productionLine)
            store.SetInt(PlayerOil::kProductionLineMoneyKey, *c.productionLine);
        // Made after the keys are written and destroyed before the store, which it uses for its
        // whole life.
        platform::testing::TestWorld run(store);
        RegisterPlayerTypes();
        auto* player = run.GetWorld().CreateObject("Player")->AddComponent<PlayerOil>();
        run.RunFrames(1);
        EXPECT_EQ(player->GetTransform().Position(), (*player).*c.expected);
    }
}

TEST(PlayerOilStart, StoresItsPositionOnLeavingButStartsByTheProgressAfterARestart) {
    platform::MemoryStore store;
    {
        // The first session ends with this block, so nothing but the store carries over to the
        // second.
        platform::testing::TestWorld run(store);
        RegisterPlayerTypes();
        auto* player = run.GetWorld().CreateObject("Player")->AddComponent<PlayerOil>();
        player->permanentPosition = true;
        run.RunFrames(1);
        // Moved after the start, so the position stored on leaving differs from the one the player
        // began with. Both fractions are exact in binary, which allows the comparison without a
        // tolerance.
        player->GetTransform().SetPosition({3.5f, 0.0f, -2.25f});
        run.LeaveApp();
        EXPECT_EQ(player->permanetPosition(), glm::vec3(3.5f, 0.0f, -2.25f));
    }
    platform::testing::TestWorld again(store);
    RegisterPlayerTypes();
    auto* player = again.GetWorld().CreateObject("Player")->AddComponent<PlayerOil>();
    player->permanentPosition = true;
    again.RunFrames(1);
    // The stored position and permanentPosition are both there, yet neither decides: with no key
    // for either site the player starts at initialPos.
    EXPECT_EQ(player->GetTransform().Position(), player->initialPos);

    // The plain walker, by contrast, comes back where it was left.
    auto* plain = again.GetWorld().CreateObject("Walker")->AddComponent<Player>();
    plain->permanentPosition = true;
    again.RunFrames(1);
    EXPECT_EQ(plain->GetTransform().Position(), glm::vec3(3.5f, 0.0f, -2.25f));
}

/// Calls an operation by name as upgrade items do, on the class that registers it.
void CallByName(platform::Component& component, const char* operation, int level) {
    const platform::TypeInfo& type = component.GetType();
    const platform::OperationInfo* found = type.FindOperation(operation, true);
    // A failed assertion leaves only this helper, not the calling test, so a missing name is
    // reported here and the caller goes on to its own checks.
    ASSERT_NE(found, nullptr) << operation;
    // The operation expects a pointer to the class that registered it, which fromObject makes from
    // the plain component.
    found->call(type.fromObject(&component), level);
}

TEST_F(PlayerOilTest, CapacityUpgradesByNameGiveSixEightOrTenAndIgnoreOtherLevels) {
    ASSERT_TRUE(TarnConfigurableAttribute::IsDefined<PlayerOil>());
    struct Case {
        int level;
        int capacity;
    };
    // Levels 1 to 3 give 4 + 2 × level. Any other level here keeps the default 5, which no valid
    // level produces, so a 5 means the capacity was left alone.
    const Case cases[] = {{1, 6}, {2, 8}, {3, 10}, {0, 5}, {4, 5}, {-1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // A new player for each level, so that an ignored level shows the default and not the
        // capacity of the row before.
        GamePlayer game = MakeGamePlayer();
        CallByName(*game.player, "SetCapacity", c.level);
        EXPECT_EQ(game.sequencer->GetCapacity(), c.capacity);
        world.Destroy(&game.player->GetGameObject());
        test.RunFrames(1);
    }
}

TEST_F(PlayerOilTest, TheCarriedStackHoldsEightAfterUpgradeTwoAndAnUnknownLevelChangesNothing) {
    GamePlayer game = MakeGamePlayer();
    ProductDefinition* barrel = player_test::AddDefinition(world, "Barrel");
    game.player->SetCapacity(2);
    // Comes after a valid upgrade, so ignoring it means staying at 8, not going back to the
    // default 5.
    game.player->SetCapacity(4);
    int taken = 0;
    // The limit of 20 ends the loop with a wrong count, instead of hanging the test, if the
    // container never reports itself full.
    while (game.container->Available() && taken < 20) {
        player_test::Give(*game.container, *barrel);
        ++taken;
    }
    EXPECT_EQ(taken, 8);
}

TEST_F(PlayerOilTest, SpeedUpgradesByNameGiveTheirTopSpeedAndOtherLevelsKeepTheDefaultFour) {
    struct Case {
        int level;
        float speed;
    };
    // The steps are uneven, 6, 6.5 and 7.5, so the speeds have to be given per level and cannot be
    // worked out from it.
    const Case cases[] = {{1, 6.0f}, {2, 6.5f}, {3, 7.5f}, {0, 4.0f}, {4, 4.0f}, {-2, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        GamePlayer game = MakeGamePlayer();
        CallByName(*game.player, "SetSpeed", c.level);
        EXPECT_FLOAT_EQ(game.player->speed, c.speed);
        world.Destroy(&game.player->GetGameObject());
        test.RunFrames(1);
    }
}

TEST_F(PlayerOilTest, TheWorkersStackUpgradeByNameIsTheLevelPlusFive) {
    GamePlayer game = MakeGamePlayer();
    // This goes to the sequencer, not to the player, and follows another rule: level 3 gives 3 + 5
    // = 8 here, where the player's SetCapacity would give 10.
    CallByName(*game.sequencer, "ChangeEmployeeCapacity", 3);
    EXPECT_EQ(game.sequencer->GetCapacity(), 8);
}

TEST_F(PlayerOilTest, RegistersAsBothPlayersAndFindsTheScenesJoystick) {
    GamePlayer game = MakeGamePlayer();
    EXPECT_EQ(Lazy::Of(platform::testing::RunningProcess()).player.Get(), game.player);
    EXPECT_EQ(Lazy::Of(platform::testing::RunningProcess()).playerOil.Get(), game.player);
    EXPECT_EQ(game.player->joystick.Get(), stick);
    EXPECT_EQ(game.player->Container.Get(), game.container);

    // Both entries must be empty once the player is destroyed, or later users of Lazy would be
    // handed an object that no longer exists.
    world.Destroy(&game.player->GetGameObject());
    test.RunFrames(1);
    EXPECT_FALSE(Lazy::Of(platform::testing::RunningProcess()).player);
    EXPECT_FALSE(Lazy::Of(platform::testing::RunningProcess()).playerOil);
}

/// Records where it was told to point.
class RecordingArrow : public platform::Component, public GuideArrow {
public:
    // Keeps the whole sequence and not just the latest target, so a test can count how often the
    // arrow was told.
    std::vector<Ref<platform::Transform>> targets;
    void SetTarget(platform::Transform* target) override { targets.emplace_back(target); }
    void ClearTarget() override { targets.emplace_back(nullptr); }
    // The check for an empty list has to come first, as back() on an empty vector is undefined. A
    // last entry of null counts as no target.
    bool TargetSet() const override { return !targets.empty() && targets.back(); }
};

TEST_F(PlayerOilTest, HandAndArrowFallBackToNothingHarmful) {
    GamePlayer game = MakeGamePlayer();
    // With no hand set, the player's own transform is returned, so callers get a usable reference
    // either way.
    EXPECT_EQ(&game.player->GetHandTransform(), &game.player->GetTransform());
    GameObject* hand = game.player->GetGameObject().CreateChild("Hand");
    game.player->handTransform = &hand->GetTransform();
    EXPECT_EQ(&game.player->GetHandTransform(), &hand->GetTransform());

    GameObject* tank = world.CreateObject("OilTank");
    game.player->SetArrowTarget(&tank->GetTransform());  // no arrow object: nothing to tell
    GameObject* arrowObject = world.CreateObject("Arrow");
    game.player->arrow = arrowObject;
    game.player->SetArrowTarget(&tank->GetTransform());  // an object without the arrow component
    auto* arrow = arrowObject->AddComponent<RecordingArrow>();
    game.player->SetArrowTarget(&tank->GetTransform());
    // One entry, although SetArrowTarget was called three times: the two calls made before the
    // component existed are neither kept nor repeated.
    ASSERT_EQ(arrow->targets.size(), 1u);
    EXPECT_EQ(arrow->targets[0].Get(), &tank->GetTransform());
}

// Never ends by itself, so the count stands still only once the routine is stopped. The pointer is
// taken by value because a coroutine keeps copies of its value parameters, which holds the counter
// alive for as long as the routine needs it. The wait comes before the increment, so starting the
// routine counts nothing.
platform::Routine CountFramesCR(std::shared_ptr<int> frames) {
    for (;;) {
        co_await platform::wait::NextFrame{};
        ++*frames;
    }
}

TEST_F(PlayerOilTest, DeactivatedForAVehicleAndActivatedAgain) {
    GamePlayer game = MakeGamePlayer();
    GameObject& object = game.player->GetGameObject();
    // These parts are added after the player has started, so Deactivate has to reach components
    // that were not there at its start, including the renderer on a child object.
    auto* body = object.AddComponent<platform::Rigidbody>();
    auto* capsule = object.AddComponent<platform::CapsuleCollider>();
    auto* mesh = object.CreateChild("Mesh")->AddComponent<platform::SkinnedMeshRenderer>();
    auto frames = std::make_shared<int>(0);
    game.player->StartRoutine(CountFramesCR(frames));
    test.RunFrames(2);
    ASSERT_EQ(*frames, 2);

    game.player->Deactivate();
    // Pushed only once the player is seated and not released again, so after Activate the walk
    // begins without a new push.
    PushStick(test, 90.0f);
    const glm::vec3 seatedAt = object.GetTransform().Position();
    test.RunFrames(10);
    EXPECT_EQ(*frames, 2) << "routines stopped";
    EXPECT_FALSE(game.player->isJoystickEnabled);
    EXPECT_EQ(object.GetTransform().Position(), seatedAt) << "the stick does not walk a seated player";
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(mesh->Enabled());

    game.player->Activate();
    test.RunFrames(10);
    EXPECT_TRUE(game.player->isJoystickEnabled);
    EXPECT_NE(object.GetTransform().Position(), seatedAt);
    EXPECT_TRUE(capsule->Enabled());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(mesh->Enabled());
    EXPECT_EQ(*frames, 2) << "stopped routines stay stopped";
}

TEST_F(PlayerOilTest, TheJoystickClosesForACameraFlight) {
    GamePlayer game = MakeGamePlayer();
    CameraFocusService& focus = CameraFocusService::Of(platform::testing::RunningProcess());
    PushStick(test, 90.0f);
    test.RunFrames(30);
    // About 1.5 after 30 frames at 0.05 each, still below the top speed of 4.
    const float walkingSpeed = game.player->currentSpeed;

    focus.OnTransitionStarted().Emit();
    // No frame has run since the signal, so the player has to react within Emit itself.
    EXPECT_FALSE(game.player->isJoystickEnabled);
    const glm::vec3 stoppedAt = game.player->GetTransform().Position();
    test.RunFrames(10);
    EXPECT_EQ(game.player->GetTransform().Position(), stoppedAt);
    // The speed goes on running down while the joystick is closed: 10 frames take off about 0.5,
    // leaving around 1.
    EXPECT_LT(game.player->currentSpeed, walkingSpeed);

    focus.OnTransitionFinished().Emit();
    EXPECT_TRUE(game.player->isJoystickEnabled);
    test.RunFrames(1);
    EXPECT_NE(game.player->GetTransform().Position(), stoppedAt);

    // A player gone before the next flight is no longer reached by it.
    world.Destroy(&game.player->GetGameObject());
    test.RunFrames(1);
    // The service outlives the player, so the player has to withdraw both of its handlers when
    // destroyed. Otherwise the Emit below would call into an object that is gone.
    EXPECT_EQ(focus.OnTransitionStarted().Count(), 0u);
    EXPECT_EQ(focus.OnTransitionFinished().Count(), 0u);
    focus.OnTransitionStarted().Emit();
}

TEST_F(PlayerOilTest, FollowsTheFlightsOfAnInstalledCameraFocus) {
    CameraFocusService manager;
    // Installed before the player is made, so that the player connects to this service and not to
    // the process's own.
    CameraFocusService::Install(platform::testing::RunningProcess(), &manager);
    GamePlayer game = MakeGamePlayer();
    manager.OnTransitionStarted().Emit();
    EXPECT_FALSE(game.player->isJoystickEnabled);
    manager.OnTransitionFinished().Emit();
    EXPECT_TRUE(game.player->isJoystickEnabled);
    // The service is a local that is destroyed before the fixture's process, so it is withdrawn
    // first and the process keeps no pointer to it.
    CameraFocusService::Install(platform::testing::RunningProcess(), nullptr);
}

TEST_F(PlayerOilTest, ItsFieldsAndOperationsGoByTheirAuthoredNames) {
    const platform::TypeInfo& type = platform::TypeOf<PlayerOil>();
    // The list includes speed, acceleration, permanentPosition and joystick, which the plain
    // Player has as well, so the lookup must also find inherited fields.
    for (const char* name :
         {"isJoystickEnabled", "isShowingInterstitial", "lerpChangeAngle", "angleChangeInFrame",
          "handTransform", "arrow", "Container", "initialPos", "midPosition", "forkliftSidePosition", "speed",
          "acceleration", "permanentPosition", "joystick"}) {
        EXPECT_NE(type.FindField(name), nullptr) << name;
    }
    EXPECT_EQ(type.FindField("_angle"), nullptr) << "not for designers";
    // The same name is found once hidden fields are asked for, so the null above means it is
    // hidden, not that it is unregistered.
    EXPECT_NE(type.FindField("_angle", true), nullptr);
    for (const char* name : {"EnableJoystick", "DisableJoystick", "Deactivate", "Activate"})
        EXPECT_NE(type.FindOperation(name, false), nullptr) << name;
}

}  // namespace
