/*
 * Checks how a money stack pays out to a player standing on it, displays its total as notes and
 * keeps that total in a store. A test builds a Game, puts a stack under a "Sandbox" building and
 * steps the world frame by frame; a player placed at the origin then stands in the trigger of a
 * stack left at its default position. Payouts are read from the process-wide CurrentGame balance,
 * while totals, notes and tile are read from the stack itself. Table-driven tests make a fresh
 * Game inside the loop, so balance, store and log do not carry over between cases.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_tree/building.h"
#include "frame/current_game.h"
#include "money/money_stacker_generic.h"
#include "money_test_support.h"
#include "platform/media/material.h"
#include "platform/media/mesh_filter.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"

namespace {

using money_test::AddPlayer;
using money_test::AddTrigger;
using money_test::Game;
using platform::GameObject;
using platform::Ref;
using platform::World;

// The largest value a total or the balance can hold; the limit test starts just below it so that
// one more addition would overflow.
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

/// A banknote of 0.4 × 0.1 × 0.2, so half sizes (0.2, 0.05, 0.1).
GameObject* NoteTemplate(World& world) {
    // A test may add several stacks to one world, so the first call registers the template and
    // later calls in that world reuse it.
    if (GameObject* known = world.Assets().FindTemplate("Templates/Note"))
        return known;
    GameObject* note = world.Assets().AddTemplate("Templates/Note", GameObject::CreateTemplate("Note"));
    note->AddComponent<platform::MeshFilter>()->localBounds = {{0.0f, 0.0f, 0.0f}, {0.4f, 0.1f, 0.2f}};
    return note;
}

/// A root building "Sandbox", as the stacks of the game's scene stand in.
GameObject* AddSandbox(World& world) {
    GameObject* root = world.CreateObject("Sandbox");
    root->AddComponent<Building>();
    return root;
}

/// A stack with its trigger at `position`, under `parent` (none: the scene root), with the test note and a
/// blast effect.
MoneyStackerGeneric* AddStack(World& world, GameObject* parent, const std::string& name = "Stack",
                              glm::vec3 position = {0.0f, 0.0f, 0.0f}) {
    GameObject* object = world.CreateObject(name, parent);
    object->GetTransform().SetPosition(position);
    AddTrigger(*object);
    auto* stack = object->AddComponent<MoneyStackerGeneric>();
    stack->moneyTemplate = NoteTemplate(world);
    stack->moneyBlast = object->CreateChild("Blast")->AddComponent<platform::ParticleEffect>();
    return stack;
}

/// Gives the stack a tile with three materials and a note layer of its own.
platform::Renderer* AddTile(MoneyStackerGeneric& stack) {
    GameObject& object = stack.GetGameObject();
    GameObject* tile = object.CreateChild("Tile");
    auto* renderer = tile->AddComponent<platform::MeshRenderer>();
    // The tile test reads texture scales from slots 0, 1 and 2, so all three have to exist before
    // the stack first updates the tile.
    renderer->materials.resize(3);
    stack.moneyTile = tile;
    stack.topMoneyLayer = &object.CreateChild("Top")->GetTransform();
    return renderer;
}

int ShownNotes(const MoneyStackerGeneric& stack) {
    int shown = 0;
    // Hidden notes stay in moneyNodes, so the vector's size gives the capacity and only active
    // entries count as shown. An empty reference is skipped before it is dereferenced.
    for (const Ref<GameObject>& note : stack.moneyNodes)
        shown += note && note->ActiveSelf() ? 1 : 0;
    return shown;
}

/// Every change of the balance over `seconds`, as the amounts gained.
std::vector<int32_t> Collected(Game& game, double seconds) {
    std::vector<int32_t> gains;
    // The baseline is taken on entry, so money gained before this call is not reported.
    int32_t before = CurrentGame(platform::testing::RunningProcess()).money;
    // Assumes 60 frames per simulated second: 2.0 seconds run 120 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        game.test.RunFrames(1);
        const int32_t now = CurrentGame(platform::testing::RunningProcess()).money;
        // The balance is sampled once per frame, so two payouts within one frame would show up as
        // a single summed gain. Frames without a change add no entry.
        if (now != before)
            gains.push_back(now - before);
        before = now;
    }
    return gains;
}

TEST(MoneyStack, ThePlayerTakesTenPerStepAtFirstAndThirtyAfterHalfASecond) {
    using Gains = std::vector<int32_t>;
    struct Case {
        const char* label;
        int32_t lying;
        double addAfter;
        int32_t added;
        Gains gains;
    };
    // A step takes its full size or whatever is left. 27 goes as 10, 10 and 7. For 200, six steps
    // of 10 take 60 and four of 30 take 120, leaving 20 for the last.
    const Case cases[] = {
        {"27 lying", 27, 0.0, 0, {10, 10, 7}},
        {"200 lying", 200, 0.0, 0, {10, 10, 10, 10, 10, 10, 30, 30, 30, 30, 20}},
        {"25 added after 0.7 s", 0, 0.7, 25, {25}},
    };
    for (const Case& c : cases) {
        Game game;
        MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
        stack->SetTotalMoney(c.lying);
        game.test.RunFrames(1);
        // Counted before the player arrives; the 2 stands for the joystick and player objects that
        // AddPlayer creates at the root. Any further root object left at the end makes the later
        // comparison fail.
        const size_t roots = game.world.Roots().size() + 2;
        AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
        // Here the player waits on an empty stack past the half second before money appears. The
        // single gain of 25 shows that the larger step depends on how long the player has stood
        // there, not on how long the money has lain; otherwise it would come as 10, 10 and 5.
        if (c.added > 0) {
            game.test.RunFor(c.addAfter);
            stack->AddMoney(c.added);
        }

        EXPECT_EQ(Collected(game, 2.0), c.gains) << c.label;
        EXPECT_EQ(stack->TotalMoney(), 0) << c.label;
        EXPECT_EQ(stack->OrderedMoneyCount(), 0) << c.label;
        EXPECT_EQ(game.world.Roots().size(), roots) << c.label << ": the flying notes are gone";
        EXPECT_GT(stack->moneyBlast->PlayCount(), 0) << c.label;
    }
}

TEST(MoneyStack, AMultiplierBelowOneCountsAsOneAndNeverTakesMoney) {
    struct Case {
        int32_t multiplier;
        std::vector<int32_t> gains;
    };
    // The multiplier scales the gain, not what leaves the stack: with 3, the steps of 10, 10 and 7
    // credit 30, 30 and 21, so 27 lying yields 81.
    const Case cases[] = {{-100, {10, 10, 7}}, {0, {10, 10, 7}}, {1, {10, 10, 7}}, {3, {30, 30, 21}}};
    for (const Case& c : cases) {
        Game game;
        MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
        stack->multiplier = c.multiplier;
        stack->SetTotalMoney(27);
        game.test.RunFrames(1);
        AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(Collected(game, 2.0), c.gains) << "multiplier " << c.multiplier;
        // The warning is expected for -100 and 0 and must be absent for 1 and 3.
        EXPECT_EQ(game.test.LogContains("it counts as 1"), c.multiplier < 1) << "multiplier " << c.multiplier;
    }
}

TEST(MoneyStack, ATileStandsForEveryCompleteLayerWithTheRestAsNotesOnTop) {
    struct Case {
        const char* label;
        int32_t xLimit;
        // Cells along x, complete layers, cells along z. 52 notes at 50 per layer make one layer,
        // hence (10, 1, 5); at 10 per layer they make five, hence (10, 5, 1). Either way 2 notes
        // are left over.
        glm::vec3 tileScale;
        // The block's centre measured from the centre of the first note: (cells - 1) times the
        // half size on each axis. For 10 cells along x that is 9 × 0.2 = 1.8, for 5 along z 4 ×
        // 0.1 = 0.4, and for 5 layers 4 × 0.05 = 0.2.
        glm::vec3 tilePosition;
        int notes;
    };
    // Half sizes of a note are (0.2, 0.05, 0.1); 260 is 52 notes' worth.
    const Case cases[] = {
        {"the defaults: 50 per layer", 5, {10.0f, 1.0f, 5.0f}, {1.8f, 0.0f, 0.4f}, 50},
        {"no cells along z count as one: 10 per layer", 0, {10.0f, 5.0f, 1.0f}, {1.8f, 0.2f, 0.0f}, 10},
    };
    for (const Case& c : cases) {
        Game game;
        MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
        stack->xLimit = c.xLimit;
        platform::Renderer* tile = AddTile(*stack);
        stack->SetTotalMoney(260);
        game.test.RunFrames(1);

        // With a tile standing in for full layers, notes are needed only for the incomplete one,
        // so the grid holds 50 or 10 of them instead of the 500 seen without a tile.
        EXPECT_EQ(stack->moneyNodes.size(), static_cast<size_t>(c.notes))
            << c.label << ": one layer of notes";
        EXPECT_EQ(ShownNotes(*stack), 2) << c.label;
        const platform::Transform& block = stack->moneyTile->GetTransform();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(block.LocalScale()[axis], c.tileScale[axis]) << c.label;
            EXPECT_NEAR(block.LocalPosition()[axis], c.tilePosition[axis], 1e-5f) << c.label;
        }
        // The loose notes start on top of the block: layers times the full note height, so 0.1 for
        // one layer and 0.5 for five.
        EXPECT_NEAR(stack->topMoneyLayer->LocalPosition().y, 2.0f * 0.05f * c.tileScale.y, 1e-5f) << c.label;
        // Texture repeats follow the cell counts, so one repeat covers one note. Slot 0 repeats
        // along x and z, slot 1 only by layer, slot 2 along x and by layer.
        EXPECT_EQ(tile->materials[0].GetTextureScale("_BaseMap"), glm::vec2(c.tileScale.x, c.tileScale.z));
        EXPECT_EQ(tile->materials[1].GetTextureScale("_BaseMap"), glm::vec2(1.0f, c.tileScale.y));
        EXPECT_EQ(tile->materials[2].GetTextureScale("_BaseMap"), glm::vec2(c.tileScale.x, c.tileScale.y));
        EXPECT_EQ(game.test.LogContains("a side below 1 counts as 1"), c.xLimit < 1) << c.label;
    }
}

TEST(MoneyStack, ShowsAtMostOneNoteFewerThanTheGridHolds) {
    Game game;
    MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
    stack->SetTotalMoney(3000);
    game.test.RunFrames(1);
    // 3000 is worth 600 notes at 5 each, more than the 500 cells, so the display is already capped
    // before more money is added.
    ASSERT_EQ(stack->moneyNodes.size(), 500u);
    EXPECT_EQ(ShownNotes(*stack), 499);
    stack->AddMoney(1000);
    EXPECT_EQ(ShownNotes(*stack), 499);
    EXPECT_EQ(stack->TotalMoney(), 4000) << "the money beyond stays on the stack";
}

TEST(MoneyStack, TheGridFillsAlongLocalXFirstOrAlongLocalZFirst) {
    struct Case {
        bool xFirst;
        glm::vec3 second;
        // Index 10 is the first note of the second row, so its offset lies on the axis that is not
        // filled first. This fixes the row length at 10 for both orders.
        glm::vec3 eleventh;
    };
    // Cells are 0.4 along x and 0.2 along z; the 51st note starts the second layer, 0.1 up.
    const Case cases[] = {
        {true, {0.4f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.2f}},
        {false, {0.0f, 0.0f, 0.2f}, {0.4f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Game game;
        MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
        stack->xFirst = c.xFirst;
        game.test.RunFrames(1);
        ASSERT_EQ(stack->moneyNodes.size(), 500u);
        const auto at = [&](size_t index) {
            return stack->moneyNodes[index]->GetTransform().LocalPosition();
        };
        EXPECT_EQ(at(0), glm::vec3(0.0f)) << c.xFirst;
        EXPECT_EQ(at(1), c.second) << c.xFirst;
        EXPECT_EQ(at(10), c.eleventh) << c.xFirst;
        // Index 50 follows 5 rows of 10, so it sits back at the origin in x and z, one note height
        // up.
        EXPECT_NEAR(at(50).y, 0.1f, 1e-6f) << c.xFirst;
        EXPECT_EQ(glm::vec3(at(50).x, 0.0f, at(50).z), glm::vec3(0.0f)) << c.xFirst;
        // The grid is built in full even for an empty stack; its notes exist but are inactive.
        EXPECT_EQ(ShownNotes(*stack), 0) << c.xFirst;
    }
}

TEST(MoneyStack, EachPressOfXAddsThirtyToEveryStackOnce) {
    Game game;
    GameObject* root = AddSandbox(game.world);
    MoneyStackerGeneric* first = AddStack(game.world, root, "First");
    MoneyStackerGeneric* second = AddStack(game.world, root, "Second", {10.0f, 0.0f, 0.0f});
    game.test.RunFrames(1);

    game.test.PressKey("X");
    // Ten frames pass after one press, so an addition repeated on later frames would push the
    // totals beyond 30.
    game.test.RunFrames(10);
    EXPECT_EQ(first->TotalMoney(), 30);
    EXPECT_EQ(second->TotalMoney(), 30);
    EXPECT_EQ(ShownNotes(*first), 6);

    game.test.PressKey("X");
    game.test.RunFrames(1);
    EXPECT_EQ(first->TotalMoney(), 60);
    EXPECT_EQ(second->TotalMoney(), 60);
}

TEST(MoneyStack, IsKeyedByTheNearestEnclosingBuildingOrItsBareName) {
    Game game;
    GameObject* root = AddSandbox(game.world);
    // The outer "A" is a plain object and only the inner one is a Building. The expected key holds
    // a single "A", so plain ancestors add nothing to it, while the owning building's name is put
    // in front.
    GameObject* built = root->CreateChild("A")->CreateChild("A");
    built->AddComponent<Building>()->owner = root->GetComponent<Building>();
    GameObject* plain = root->CreateChild("Plain");
    MoneyStackerGeneric* inRoot = AddStack(game.world, root, "Stack");
    MoneyStackerGeneric* inBuilt = AddStack(game.world, built, "Stack", {10.0f, 0.0f, 0.0f});
    MoneyStackerGeneric* outside = AddStack(game.world, nullptr, "Loose", {20.0f, 0.0f, 0.0f});
    // A plain object between the stack and the building changes nothing.
    MoneyStackerGeneric* deeper = AddStack(game.world, plain, "Deep", {30.0f, 0.0f, 0.0f});
    game.test.RunFrames(1);

    EXPECT_EQ(inRoot->StorageKey(), "Sandbox_Stack");
    EXPECT_EQ(inBuilt->StorageKey(), "Sandbox_A_Stack");
    EXPECT_EQ(deeper->StorageKey(), "Sandbox_Deep");
    EXPECT_EQ(outside->StorageKey(), "Loose");
    EXPECT_TRUE(game.test.LogContains("money stack 'Loose' is not inside a Building"));
    inRoot->AddMoney(15);
    // No frame runs between AddMoney and this read, so the total has to be written at once. The
    // fallback of -1 tells a missing entry apart from a stored amount.
    EXPECT_EQ(game.test.Store().GetInt("MoneyStacker_Sandbox_Stack_total_money", -1), 15);
}

TEST(MoneyStack, TheMoneyLyingOnItSurvivesARestart) {
    platform::MemoryStore store;
    {
        // The inner scope ends the first run before the second begins; only the store, declared
        // outside, lives through both. The second stack finds the amount because its building and
        // object names give the same key.
        Game game(store);
        MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
        game.test.RunFrames(1);
        stack->AddMoney(40);
        game.test.RunFrames(1);
    }
    Game game(store);
    MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
    game.test.RunFrames(1);
    EXPECT_EQ(stack->TotalMoney(), 40);
    // 40 at 5 per note gives 8 notes, so the display is rebuilt from the loaded total too.
    EXPECT_EQ(ShownNotes(*stack), 8);
}

TEST(MoneyStack, AStoredNegativeAmountShowsNoNotesAndGivesNothing) {
    Game game;
    // Written before the stack exists, so that the stack meets the value when it starts. The key
    // has to match the names AddSandbox and AddStack use by default.
    game.test.GetProcess().Prefs().SetInt("MoneyStacker_Sandbox_Stack_total_money", -7);
    MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
    game.test.RunFrames(1);
    AddPlayer(game.world, {0.0f, 0.0f, 0.0f});

    EXPECT_TRUE(Collected(game, 1.0).empty());
    EXPECT_EQ(ShownNotes(*stack), 0);
    // More than a second of frames has run by now, and the message must still have appeared just
    // once.
    EXPECT_EQ(game.test.LogCount("has -7 stored under 'MoneyStacker_Sandbox_Stack_total_money'"), 1u);
    stack->AddMoney(10);
    // The result is 10 and not 3: the stored -7 counts as zero instead of as a debt.
    EXPECT_EQ(stack->TotalMoney(), 10);
}

TEST(MoneyStack, TotalsAndTheBalanceStickAtTheIntegerLimit) {
    Game game;
    // Placed 50 units away so that the player at the origin, whose trigger contact is with the
    // other stack, does not drain it.
    MoneyStackerGeneric* full = AddStack(game.world, AddSandbox(game.world), "Full", {50.0f, 0.0f, 0.0f});
    full->SetTotalMoney(kMost - 10);
    full->AddMoney(125);
    EXPECT_EQ(full->TotalMoney(), kMost);

    MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
    stack->SetTotalMoney(27);
    // Only 5 fits into the balance, but the stack still empties: the first step of 10 reaches the
    // limit and the rest of the 27 is taken without raising it.
    CurrentGame(platform::testing::RunningProcess()).money = kMost - 5;
    game.test.RunFrames(1);
    AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
    game.test.RunFor(1.0);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, kMost);
    EXPECT_EQ(stack->TotalMoney(), 0);
}

TEST(MoneyStack, DestroyingAStackWhileItIsCollectedEndsTheRoutineOnThePlayer) {
    Game game;
    MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
    // Far more than steps of 10 or 30 can remove in this test, so the routine cannot end simply
    // because the stack ran out.
    stack->SetTotalMoney(100000);
    game.test.RunFrames(1);
    // Taken before the player arrives, as the number of routines to return to once collecting has
    // stopped.
    const size_t idle = game.world.Routines().RunningCount();
    AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
    game.test.RunFor(0.3);
    // Makes sure collecting is under way; without it the checks below could pass with nothing to
    // interrupt.
    ASSERT_TRUE(stack->MoneyCollectRoutine().IsRunning());

    game.world.Destroy(&stack->GetGameObject());
    game.test.RunFrames(1);
    // Sampled one frame after the destroy, so a payout within that frame is allowed but none in
    // the following second.
    const int32_t after = CurrentGame(platform::testing::RunningProcess()).money;
    game.test.RunFor(1.0);

    EXPECT_EQ(game.world.Routines().RunningCount(), idle);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, after);
}

TEST(MoneyStack, ABodyTaggedPlayerWithoutAPlayerComponentCollectsNothing) {
    Game game;
    MoneyStackerGeneric* stack = AddStack(game.world, AddSandbox(game.world));
    stack->SetTotalMoney(27);
    // The crate has a body and a collider inside the trigger and carries the "Player" tag, so the
    // missing Player component is what sets it apart from a collecting player.
    money_test::AddTaggedCrate(game.world, {0.0f, 0.0f, 0.0f});
    game.test.RunFor(1.0);
    EXPECT_EQ(stack->TotalMoney(), 27);
    EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money, CurrentGame::kStartingMoney);
}

}  // namespace
