/*
 * Checks how carried products are placed, first at rest and then while the carrier's player walks
 * and turns. Each test gives products to a container, waits for the layout's tweens to end and
 * then reads the items' local positions. The two sequencers take their motion from the registered
 * player rather than from a pointer handed to them, so the tests steer that player through its
 * speed or the stick. The expected numbers follow from the product sizes, the lean curve and 60
 * frames per second.
 */
#include <vector>

#include <gtest/gtest.h>

#include "frame/lazy.h"
#include "platform/core/math.h"
#include "platform/scene/curve.h"
#include "platform/scene/transform.h"
#include "player/player.h"
#include "player/player_carry_product_sequencer.h"
#include "player_test_support.h"

namespace {

using platform::GameObject;
using player_test::AddDefinition;
using player_test::GamePlayer;
using player_test::Give;
using player_test::PlayerTest;
using player_test::PushStick;

using CarrySequencerTest = PlayerTest;

constexpr float kSettle = 0.4f;  // a little longer than the layout's 0.3 s tweens

TEST_F(CarrySequencerTest, RowsOfTwoStandFrontAndBackAndEachPairSitsOnTheOneBelow) {
    ProductDefinition* pallet = AddDefinition(world, "Pallet", 1.0f, 0.5f);
    struct Case {
        float frontStacking;
        std::vector<glm::vec2> yz;
    };
    // Each entry is {rise, depth}, so its x is compared with the item's local y and its y with
    // local z. With a pallet of 1.0 by 0.5, items 0 and 1 share the floor half a unit apart, and
    // items 2 and 3 repeat that one unit higher.
    const std::vector<glm::vec2> pairs = {{0, 0}, {0, 0.5f}, {1, 0}, {1, 0.5f}};
    const std::vector<glm::vec2> column = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    // The results fit a row of one more than frontStacking rounded to the nearest whole number,
    // and never less than one. So 0.6 and 1.4 both act as 1 and give pairs, 0.4 and -3 give a
    // single column, and 2.0 puts three items on the floor and the fourth on top.
    const Case cases[] = {
        {1.0f, pairs},
        {0.6f, pairs},
        {1.4f, pairs},
        {0.0f, column},
        {0.4f, column},
        {-3.0f, column},
        {2.0f, {{0, 0}, {0, 0.5f}, {0, 1.0f}, {1, 0}}},
    };
    // Three different values, one of them negative, so that a swapped axis or a lost sign shows up
    // in the positions.
    const glm::vec3 offset{0.25f, 1.5f, -0.75f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frontStacking " << c.frontStacking);
        GameObject* carrier = world.CreateObject("Carrier");
        auto* rows = carrier->AddComponent<PlayerOilCarryProductSequencer>();
        rows->frontStacking = c.frontStacking;
        rows->offset = offset;
        auto* container = carrier->AddComponent<PlayerProductContainer>();
        std::vector<ProductItem*> items;
        for (int i = 0; i < 4; ++i)
            items.push_back(Give(*container, *pallet));
        test.RunFor(kSettle);
        for (size_t i = 0; i < items.size(); ++i) {
            const platform::Transform& t = items[i]->GetTransform();
            EXPECT_NEAR(t.LocalPosition().x, offset.x, 1e-4f) << i;
            EXPECT_NEAR(t.LocalPosition().y, offset.y + c.yz[i].x, 1e-4f) << i;
            EXPECT_NEAR(t.LocalPosition().z, offset.z + c.yz[i].y, 1e-4f) << i;
            EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-3f) << i << ": lying on its side";
            EXPECT_TRUE(items[i]->isStacked) << i;
        }
        // The frame after the destroy lets the carrier go before the next case builds its own.
        world.Destroy(carrier);
        test.RunFrames(1);
    }
}

/// A walker that keeps whatever speed the test gives it: no joystick, so nothing changes it.
Player* RegisterWalker(platform::World& world, float speed) {
    // The stack is never given this pointer. Adding the component is enough for the walker to
    // register itself, and that is how the stack finds it.
    auto* walker = world.CreateObject("Walker")->AddComponent<Player>();
    walker->currentSpeed = speed;
    return walker;
}

TEST_F(CarrySequencerTest, TheWalkersStackLeansEachProductByItsShareOfTheStackAndTheSpeed) {
    ProductDefinition* box = AddDefinition(world, "Box");
    Player* walker = RegisterWalker(world, 0.0f);
    GameObject* carrier = world.CreateObject("Carrier");
    auto* stack = carrier->AddComponent<PlayerCarryProductSequencer>();
    stack->isLeaning = true;
    // The line runs from 0 at input 0 to 1 at input 4, so it divides by four. The third box has
    // share 2/3, which at speed 4 gives input 8/3 and a lean of 2/3.
    stack->leanCurve = platform::Curve::Linear(0.0f, 0.0f, 4.0f, 1.0f);
    auto* container = carrier->AddComponent<PlayerProductContainer>();
    std::vector<ProductItem*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Give(*container, *box));
    test.RunFor(kSettle);

    // The speed changes only after the tweens have ended, so the layout and the lean do not both
    // move the boxes while they are measured.
    walker->currentSpeed = 4.0f;
    test.RunFrames(2);
    // Shares 0, 1/3 and 2/3 of the stack at speed 4 give the curve 0, 4/3 and 8/3.
    const float expected[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f};
    for (size_t i = 0; i < items.size(); ++i) {
        const glm::vec3 at = items[i]->GetTransform().LocalPosition();
        // The lean goes backwards along negative z and leaves the height alone: box i still sits i
        // units up.
        EXPECT_NEAR(at.z, -expected[i], 1e-4f) << i;
        EXPECT_NEAR(at.y, static_cast<float>(i), 1e-4f) << i;
    }

    // Standing still, the stack keeps its last pose.
    walker->currentSpeed = 0.0f;
    test.RunFrames(5);
    EXPECT_NEAR(items[2]->GetTransform().LocalPosition().z, -expected[2], 1e-4f);
}

TEST_F(CarrySequencerTest, WithoutARegisteredWalkerTheStacksHoldStill) {
    ProductDefinition* box = AddDefinition(world, "Box");
    GameObject* carrier = world.CreateObject("Carrier");
    auto* lean = carrier->AddComponent<PlayerCarryProductSequencer>();
    lean->isLeaning = true;
    // This curve is 1 at both ends, so even a single lean step would push the top box visibly off
    // z = 0.
    lean->leanCurve = platform::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    auto* container = carrier->AddComponent<PlayerProductContainer>();
    GameObject* other = world.CreateObject("Other");
    auto* rows = other->AddComponent<PlayerOilCarryProductSequencer>();
    rows->isLeaning = true;
    // A nonzero start value, because a sway that was being updated would drift away from 1, while
    // one that holds still stays exactly there.
    rows->horizontalLeanVariable = 1.0f;
    auto* otherContainer = other->AddComponent<PlayerProductContainer>();
    ProductItem* top = nullptr;
    for (int i = 0; i < 2; ++i) {
        top = Give(*container, *box);
        Give(*otherContainer, *box);
    }
    test.RunFor(kSettle);

    // The second half of the test: a walker that did exist and is now gone must count the same as
    // none. Its speed of 4 would show in playerSpeed and in the lean if the stacks still used it.
    Player* walker = RegisterWalker(world, 4.0f);
    world.Destroy(&walker->GetGameObject());
    test.RunFrames(10);
    EXPECT_NEAR(top->GetTransform().LocalPosition().z, 0.0f, 1e-5f);
    EXPECT_NEAR(top->GetTransform().LocalPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(rows->playerSpeed, 0.0f);
    EXPECT_EQ(rows->horizontalLeanVariable, 1.0f);
}

TEST_F(CarrySequencerTest, ALoadedTurnSwaysAndLeansEveryProductOfTheGamePlayersStackDifferently) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel", 1.0f, 0.8f);
    GamePlayer game = MakeGamePlayer();
    game.sequencer->isLeaning = true;
    game.sequencer->leanCurve = platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<ProductItem*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Give(*game.container, *barrel));
    test.RunFor(kSettle);

    // Walk up to speed, then keep turning hard: the wanted turn stays far above the dead zone.
    PushStick(test, 0.0f);
    // From rest at 3 units/s², 80 frames of 1/60 s add 0.05 each and reach the top speed of 4.
    test.RunFrames(80);
    ASSERT_NEAR(game.player->currentSpeed, 4.0f, 1e-4f);
    PushStick(test, 179.0f);
    // A loaded player turns 2° a frame, so 30 frames cover 60° of the 179°. The remaining gap is
    // still about 120°, and the wanted turn, a quarter of it, is near 30°.
    test.RunFrames(30);
    ASSERT_GT(game.player->lerpChangeAngle, PlayerOil::kLoadedTurnDeadZone);
    EXPECT_EQ(game.sequencer->playerSpeed, 4.0f);
    // The sway builds up over several frames, so at this point it must be clearly under way but
    // not yet at its full value.
    EXPECT_GT(game.sequencer->horizontalLeanVariable, 0.1f);
    EXPECT_LT(game.sequencer->horizontalLeanVariable, 1.0f);

    std::vector<glm::vec3> at;
    for (ProductItem* item : items)
        at.push_back(item->GetTransform().LocalPosition());
    for (size_t i = 0; i < at.size(); ++i) {
        // Compares each pair once, which for three barrels means 0 with 1, 0 with 2 and 1 with 2.
        for (size_t j = i + 1; j < at.size(); ++j) {
            EXPECT_GT(std::abs(at[i].x - at[j].x), 0.05f) << i << " and " << j << " sway alike";
            EXPECT_GT(std::abs(at[i].z - at[j].z), 0.05f) << i << " and " << j << " lean alike";
        }
    }
    // The bottom product stands where the layout put it; higher ones swing out against the turn.
    EXPECT_NEAR(at[0].x, 0.0f, 1e-5f);
    EXPECT_LT(at[2].x, at[1].x);
    EXPECT_NEAR(items[2]->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    // The sway is negative here, and a stored angle may read as 340° where -20° is meant.
    // DeltaAngle brings it back to a signed value, so a sway of -0.4 can be compared with 50 times
    // that, -20°.
    const float yaw = platform::DeltaAngle(0.0f, items[2]->GetTransform().LocalEulerAngles().y);
    EXPECT_NEAR(yaw, 50.0f * at[2].x, 1e-2f) << "turned with its sway";
}

TEST_F(CarrySequencerTest, TheSwaySettlesBackOnceTheTurnIsDone) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    GamePlayer game = MakeGamePlayer();
    game.sequencer->isLeaning = true;
    game.sequencer->horizontalLeanVariable = 0.5f;
    Give(*game.container, *barrel);
    test.RunFor(kSettle);
    PushStick(test, 0.0f);
    // After 30 frames the speed is 30 × 0.05 = 1.5, still under the 2 units/s at which the sway
    // starts to move.
    test.RunFrames(30);
    EXPECT_EQ(game.sequencer->horizontalLeanVariable, 0.5f) << "below 2 units/s the sway holds";
    // The speed passes 2 at about frame 40, which leaves some 200 frames of walking straight ahead
    // for the sway to fall from 0.5 to almost nothing.
    test.RunFrames(210);
    EXPECT_LT(std::abs(game.sequencer->horizontalLeanVariable), 0.05f);
}

TEST_F(CarrySequencerTest, ANonPositiveSquishLeavesTheStackUprightFrontToBack) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    GamePlayer game = MakeGamePlayer();
    game.sequencer->isLeaning = true;
    game.sequencer->squishAmount = 0.0f;
    std::vector<ProductItem*> items;
    for (int i = 0; i < 2; ++i)
        items.push_back(Give(*game.container, *barrel));
    test.RunFor(kSettle);
    PushStick(test, 0.0f);
    test.RunFrames(30);
    // Compared exactly with 0, not within a tolerance: leaning is on and the player is moving, yet
    // no front-to-back offset at all may appear.
    for (ProductItem* item : items)
        EXPECT_EQ(item->GetTransform().LocalPosition().z, 0.0f);
}

}  // namespace
