/*
 * Plays a hiring zone from the player's side and checks what it charges, saves, restores and
 * hires. A typical test creates a store, builds a Game on it, adds a zone, waits for the worker to
 * reach the pad, then moves the player and runs frames. Results are read from the balance, the
 * crew's list and the saved index and debt. Values put into the store before Game is built stand
 * for an earlier session, so that order matters. The rewarded tests replace the ad service with a
 * fake whose answers they release themselves.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "employees_test_support.h"
#include "extensions/vector_extensions.h"
#include "frame/current_game.h"
#include "platform/media/haptics.h"
#include "platform/scene/process.h"

namespace {

using employees_test::FakeAds;
using employees_test::Game;
using platform::GameObject;
using platform::MemoryStore;
using platform::Ref;

// CurrentGame is only a temporary view of the process's data, so a fresh one sees every earlier
// change, and tests can assign `money` through another.
CurrentGame::Money Balance(Game& game) {
    return CurrentGame(game.test.GetProcess()).money;
}

/// Runs until the zone offers its worker (it has walked to the pad).
void RunUntilOffered(Game& game, HireEmployeeZone& zone) {
    // The handle becomes empty if the zone is removed during the wait, so the condition never
    // reads a dead zone. A failed ASSERT leaves only this helper; the calling test goes on.
    const Ref<HireEmployeeZone> handle = &zone;
    ASSERT_TRUE(game.test.RunUntil([&] { return handle && handle->available; }, 5.0));
}

/// Runs frame by frame for `seconds`, recording each change of the balance as the amount paid that frame.
std::vector<int32_t> RecordPayments(Game& game, double seconds) {
    // Two payments within one frame would be merged into one entry, and money coming in would show
    // as a negative one. Frames without a change add nothing, so the list shows the sizes of the
    // ticks but not their timing.
    std::vector<int32_t> paid;
    int32_t before = Balance(game);
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        game.test.RunFrames(1);
        const int32_t now = Balance(game);
        if (now != before)
            paid.push_back(before - now);
        before = now;
    }
    return paid;
}

int32_t Stored(MemoryStore& store, const std::string& key) {
    // A key that was never written reads as -12345, a value no test expects, so a missing save
    // fails the comparison.
    return store.GetInt(key, -12345);
}

TEST(HireEmployeeZone, PaysAPriceOfTenInDoublingTicksAndOffersTheNextWorker) {
    MemoryStore store;
    Game game(store);
    HireEmployeeZone* zone = game.AddZone({10, 25});
    const Ref<HireEmployeeZone> handle = zone;
    RunUntilOffered(game, *zone);
    // The worker walked the 4 units from the spawn point to within arrival distance of the pad at 3.5 units
    // a second, give or take the frames the walk takes to start and end.
    EXPECT_NEAR(game.test.GetWorld().GetClock().Time(), (4.0 - ActorBase::kArrival) / 3.5, 0.1);
    EXPECT_EQ(zone->priceText->text, "10");

    game.OnPad();
    // The ticks double from 1, and the last is cut to what is still owed: after 1 + 2 + 4 = 7,
    // only 3 of the 10 remain, not 8.
    EXPECT_EQ(RecordPayments(game, 1.0), (std::vector<int32_t>{1, 2, 4, 3}));
    EXPECT_EQ(Balance(game), 390);
    ASSERT_EQ(game.crew->actors.size(), 1u);
    EXPECT_EQ(game.crew->actors[0]->GetGameObject().Name(), "Employee_1");
    // The hire moves the index to the second worker and stores that worker's whole price as the
    // new debt.
    EXPECT_EQ(Stored(store, "Lodge_HireZone_currentDefIndex"), 1);
    EXPECT_EQ(Stored(store, "Lodge_HireZone_money"), 25);

    // Still on the pad when the second worker arrives: nothing is paid until the player steps out and in.
    RunUntilOffered(game, *handle);
    EXPECT_TRUE(RecordPayments(game, 1.0).empty());
    game.OffPad();
    // The zone needs a few frames with the player outside, so that the return counts as a new
    // entry.
    game.test.RunFrames(3);
    game.OnPad();
    // 1 + 2 + 4 + 8 = 15 leaves 10 of the 25, which is less than the next tick of 16.
    EXPECT_EQ(RecordPayments(game, 1.0), (std::vector<int32_t>{1, 2, 4, 8, 10}));
    EXPECT_EQ(Balance(game), 365);
    game.test.RunFrames(2);
    // After the last hire the zone is gone, but the index stays on the last worker with a debt of
    // 0. That pair is how a restart recognizes that everyone has been hired.
    EXPECT_FALSE(handle);
    EXPECT_EQ(Stored(store, "Lodge_HireZone_currentDefIndex"), 1);
    EXPECT_EQ(Stored(store, "Lodge_HireZone_money"), 0);
    ASSERT_EQ(game.crew->actors.size(), 2u);
    EXPECT_EQ(game.crew->actors[1]->GetGameObject().Name(), "Employee_2");
}

TEST(HireEmployeeZone, ABalanceShortOfThePriceGoesInWholeAndTheDisplayShakesEveryOneAndAHalfSeconds) {
    MemoryStore store;
    Game game(store);
    HireEmployeeZone* zone = game.AddZone({10});
    RunUntilOffered(game, *zone);
    CurrentGame(game.test.GetProcess()).money = 5;
    game.OnPad();
    // The third tick would be 4, but only 2 are left in the balance. The 5 paid in are kept, so
    // the stored debt falls from 10 to 5.
    EXPECT_EQ(RecordPayments(game, 4.0), (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(Balance(game), 0);
    EXPECT_EQ(Stored(store, "Lodge_HireZone_money"), 5);
    EXPECT_TRUE(zone->available);

    // Every shake vibrates once; the balance stays empty, so one comes every 1.5 s.
    const auto& events = game.test.GetProcess().Statics<platform::HapticsLog>().Events();
    // Events are compared pairwise below, so at least two are needed; four seconds leave room for
    // three. At 60 frames a second, 1.5 seconds are 90 frames.
    ASSERT_GE(events.size(), 3u);
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(events[i].frame - events[i - 1].frame, 90u) << "shake " << i;
}

TEST(HireEmployeeZone, ABalanceInDebtPaysNothingAndAHugePriceNeverOverflowsTheTick) {
    struct Case {
        int32_t price;
        int32_t balance;
        int32_t owedAfter;
        int32_t balanceAfter;
    };
    // Doubling from 1 up to 2^29 adds up to 2^30 - 1, which leaves 2 of this price to pay. Going
    // on to double 2^30 would exceed the int32_t maximum, so this price brings the tick to its
    // limit.
    const int32_t huge = (1 << 30) + 1;
    const int32_t most = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {10, -50, 10, -50},
        {huge, most, 0, most - huge},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        Game game(store);
        // The second worker keeps the zone in place after the first is paid, so a fully paid first
        // price shows up as a stored debt of 5. The player never leaves the pad, so nothing goes
        // toward that second price.
        HireEmployeeZone* zone = game.AddZone({c.price, 5});
        RunUntilOffered(game, *zone);
        CurrentGame(game.test.GetProcess()).money = c.balance;
        game.OnPad();
        game.test.RunFor(4.0);
        EXPECT_EQ(Balance(game), c.balanceAfter) << c.price;
        // Nothing paid leaves the key unwritten, which reads as the whole price.
        const int32_t owed = store.GetInt("Lodge_HireZone_money", c.price);
        EXPECT_EQ(owed, c.owedAfter == 0 ? 5 : c.owedAfter) << c.price;
    }
}

TEST(HireEmployeeZone, RestartingReCreatesTheHiredWorkersOnThePadLineAndOffersTheNextAtItsDebt) {
    MemoryStore store;
    // Index 2 means that the first two workers are hired and the third is on offer. The debt of 7
    // says that 23 of its price of 30 were already paid.
    store.SetInt("Lodge_HireZone_currentDefIndex", 2);
    store.SetInt("Lodge_HireZone_money", 7);
    Game game(store);
    HireEmployeeZone* zone = game.AddZone({10, 20, 30});
    // A single frame is run so that the workers are seen where they were created, before they walk
    // off.
    game.test.RunFrames(1);
    ASSERT_EQ(game.crew->actors.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at = game.crew->actors[static_cast<size_t>(i)]->GetTransform().Position();
        // The line starts at the wait point and grows by one unit in x per worker: the first at 6,
        // the second at 7.
        EXPECT_NEAR(at.x, 6.0f + static_cast<float>(i), 1e-4f) << i;
        EXPECT_NEAR(at.z, 0.0f, 1e-4f) << i;
    }
    RunUntilOffered(game, *zone);
    EXPECT_EQ(zone->requiredMoney(), 7);
    EXPECT_EQ(zone->priceText->text, "7");
}

TEST(HireEmployeeZone, RestartingAfterTheLastHireReCreatesEveryWorkerAndRemovesTheZone) {
    MemoryStore store;
    // With two workers listed, index 1 and a debt of 0 mean that the last one is paid as well; the
    // same index with a debt above 0 would still offer it.
    store.SetInt("Lodge_HireZone_currentDefIndex", 1);
    store.SetInt("Lodge_HireZone_money", 0);
    Game game(store);
    const Ref<HireEmployeeZone> zone = game.AddZone({10, 25});
    game.test.RunFrames(2);
    EXPECT_FALSE(zone);
    ASSERT_EQ(game.crew->actors.size(), 2u);
    EXPECT_EQ(game.crew->actors[0]->GetGameObject().Name(), "Employee_1");
    EXPECT_EQ(game.crew->actors[1]->GetGameObject().Name(), "Employee_2");
}

TEST(HireEmployeeZone, StoredValuesAreClampedWhenRead) {
    struct Case {
        int32_t index;
        int32_t money;
        int32_t offeredIndex;
        int32_t owed;
    };
    // Two workers at 10 and 25.
    const Case cases[] = {
        {-1, 4, 0, 4}, {2, 7, 1, 7}, {7, 7, 1, 7}, {0, -5, 0, 0}, {1, 99, 1, 25},
    };
    // The index is held between 0 and 1, the last of the two workers, and the debt between 0 and
    // that worker's price: an index of 7 becomes 1, and a debt of 99 at index 1 becomes 25. The
    // balance must stay at 400, so a corrected debt is neither charged nor refunded.
    for (const Case& c : cases) {
        MemoryStore store;
        store.SetInt("Lodge_HireZone_currentDefIndex", c.index);
        store.SetInt("Lodge_HireZone_money", c.money);
        Game game(store);
        HireEmployeeZone* zone = game.AddZone({10, 25});
        game.test.RunFrames(1);
        EXPECT_EQ(zone->currentDefIndex(), c.offeredIndex) << c.index << " " << c.money;
        EXPECT_EQ(zone->requiredMoney(), c.owed) << c.index << " " << c.money;
        EXPECT_EQ(Balance(game), 400);
    }
}

TEST(HireEmployeeZone, AnEmptyListOrAZoneThatIsNotPermanentOffersNothing) {
    {
        MemoryStore store;
        Game game(store);
        const Ref<HireEmployeeZone> zone = game.AddZone({});
        game.test.RunFrames(2);
        EXPECT_FALSE(zone);
        EXPECT_TRUE(game.test.LogContains("hiring zone 'HireZone' has no workers to offer"));
    }
    {
        MemoryStore store;
        Game game(store);
        HireEmployeeZone* zone = game.AddZone({10}, ManagerType::BarrelEmployeeManager, false);
        // Three seconds are more than twice the time a worker needs to walk to the pad, so the
        // worker is not merely late. The same span shows that the message is logged once, not
        // every frame.
        game.test.RunFor(3.0);
        EXPECT_FALSE(zone->available);
        EXPECT_EQ(game.test.LogCount("hiring zone 'HireZone' is not permanent"), 1u);
        EXPECT_TRUE(game.crew->actors.empty());
    }
    {
        // The player kind wraps no manager: the hired worker joins nobody, and the load says so.
        MemoryStore store;
        Game game(store);
        HireEmployeeZone* zone = game.AddZone({10}, ManagerType::Player);
        game.test.RunFrames(1);
        // The number in the message is the value of ManagerType::Player.
        EXPECT_TRUE(game.test.LogContains("hiring zone 'HireZone' finds no manager of type 2"));
        EXPECT_EQ(zone->manager.GetActorCount(), 0);
        EXPECT_TRUE(game.crew->actors.empty());
    }
}

TEST(HireEmployeeZone, ABodyTaggedPlayerWithoutAPlayerPaysNothing) {
    MemoryStore store;
    Game game(store);
    HireEmployeeZone* zone = game.AddZone({10});
    RunUntilOffered(game, *zone);
    // This body has the tag and the collider that the real player has, but no Player component.
    // The real player stays far from the pad, so any payment would have to come from this one.
    GameObject* impostor = game.world.CreateObject("Impostor");
    impostor->SetTag("Player");
    impostor->AddComponent<platform::Rigidbody>()->isKinematic = true;
    impostor->AddComponent<platform::CapsuleCollider>();
    impostor->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    EXPECT_TRUE(RecordPayments(game, 1.0).empty());
    EXPECT_TRUE(zone->available);
}

TEST(HireEmployeeZone, APriceBelowMinusOneCountsAsFree) {
    MemoryStore store;
    Game game(store);
    // A price of -1 is the mark for a hire by video, as RewardedGame uses it; lower values do not
    // count as that mark and become 0.
    HireEmployeeZone* zone = game.AddZone({-7, 10});
    RunUntilOffered(game, *zone);
    EXPECT_TRUE(game.test.LogContains("price -7 counts as 0"));
    game.OnPad();
    game.test.RunFor(0.5);
    EXPECT_EQ(Balance(game), 400);
    // The worker joins although the balance has not moved, so a price of 0 still goes through the
    // normal hire on the pad.
    EXPECT_EQ(game.crew->actors.size(), 1u);
}

// Sets up a zone whose only worker is paid for with a video. `store` and `ads` are declared before
// `game` because members are destroyed in reverse order, and both must outlive it.
struct RewardedGame {
    MemoryStore store;
    FakeAds ads;
    Game game{store};
    HireEmployeeZone* zone = nullptr;
    Ref<HireEmployeeZone> handle;

    explicit RewardedGame(bool ready) {
        ads.ready = ready;
        // The service is installed as a plain pointer to a member, so the destructor takes it out
        // again before `ads` is destroyed.
        AdService::Install(game.test.GetProcess(), &ads);
        zone = game.AddZone({-1});
        handle = zone;
        RunUntilOffered(game, *zone);
    }
    ~RewardedGame() { AdService::Install(game.test.GetProcess(), nullptr); }
    // This goes through the handle without checking it, so it may only be called while the zone
    // still exists.
    float Fill() const { return handle->progressImage->FillAmount(); }
};

TEST(HireEmployeeZone, ARewardedHireWaitsAtHalfOpacityUntilAVideoIsReady) {
    RewardedGame rewarded(false);
    rewarded.game.OnPad();
    rewarded.game.test.RunFor(2.0);
    EXPECT_FLOAT_EQ(rewarded.zone->canvasGroup->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(rewarded.Fill(), 0.0f);
    rewarded.ads.ready = true;
    // The zone gets slightly more than a second to notice that a video is ready; the ring needs to
    // have only started filling by then.
    rewarded.game.test.RunFor(1.05);
    EXPECT_FLOAT_EQ(rewarded.zone->canvasGroup->Alpha(), 1.0f);
    EXPECT_GT(rewarded.Fill(), 0.0f);
}

TEST(HireEmployeeZone, TheJoystickDrainsTheRingAsFastAsItFills) {
    RewardedGame rewarded(true);
    rewarded.game.OnPad();
    rewarded.game.test.RunFor(0.5);
    const float filled = rewarded.Fill();
    // Half a second fills half the ring, so a full ring takes about one second. Draining at the
    // same rate for 0.25 seconds takes off 0.25.
    EXPECT_NEAR(filled, 0.5f, 0.05f);
    rewarded.game.test.SetJoystick(1.0f, 0.0f);
    rewarded.game.test.RunFor(0.25);
    EXPECT_NEAR(rewarded.Fill(), filled - 0.25f, 0.02f);
    // The ring never became full, so no video may have been requested.
    EXPECT_TRUE(rewarded.ads.shown.empty());
}

TEST(HireEmployeeZone, AWatchedVideoHiresAndAFailedOneHiresNothingWhileTheRingRunsBack) {
    for (bool watched : {true, false}) {
        RewardedGame rewarded(true);
        rewarded.game.OnPad();
        ASSERT_TRUE(rewarded.game.test.RunUntil([&] { return !rewarded.ads.pending.empty(); }, 2.0));
        EXPECT_EQ(rewarded.ads.shown, (std::vector<std::string>{"hireme"}));
        rewarded.ads.Answer(watched);
        rewarded.game.test.RunFor(1.0);
        EXPECT_EQ(rewarded.game.crew->actors.size(), watched ? 1u : 0u) << watched;
        // The only worker was on offer, so a watched video removes the zone, while a failed one
        // leaves it with the worker still available.
        EXPECT_EQ(static_cast<bool>(rewarded.handle), !watched) << watched;
        if (!watched) {
            EXPECT_FLOAT_EQ(rewarded.Fill(), 0.0f);
            EXPECT_TRUE(rewarded.zone->available);
        }
    }
}

TEST(HireEmployeeZone, ALateOrRepeatedRewardedAnswerHiresAtMostOnce) {
    RewardedGame rewarded(true);
    rewarded.game.OnPad();
    ASSERT_TRUE(rewarded.game.test.RunUntil([&] { return !rewarded.ads.pending.empty(); }, 2.0));
    // The callback is copied and left in the list, unlike in Answer, which removes it, so that the
    // test can call it several times.
    auto answer = rewarded.ads.pending.front();
    answer(true);
    answer(true);
    rewarded.game.test.RunFor(1.0);
    EXPECT_EQ(rewarded.game.crew->actors.size(), 1u);
    // The zone has gone: a third answer finds nothing to hire.
    answer(true);
    rewarded.game.test.RunFrames(2);
    EXPECT_EQ(rewarded.game.crew->actors.size(), 1u);
}

TEST(HireEmployeeZone, AKillAfterAnyFrameOfAHireNeverOffersTheNextWorkerForNothing) {
    MemoryStore store;
    Game game(store);
    HireEmployeeZone* zone = game.AddZone({10, 25});
    RunUntilOffered(game, *zone);
    game.OnPad();
    // Every frame from the first tick until the second worker is on offer: what a kill right after that
    // frame leaves must restart consistently, the paid worker hired and the next one at its full price.
    int committedNext = 0;
    // At 60 frames a second this covers 2.5 seconds, enough for the payment ticks and for the
    // second worker to walk to the pad.
    for (int frame = 0; frame < 150; ++frame) {
        game.test.RunFrames(1);
        MemoryStore restarted;
        // Only committed values are copied, since those are what a kill leaves behind; a write not
        // yet committed is missing from the copy.
        for (const auto& [key, stored] : store.Committed()) {
            if (const auto* value = std::get_if<int32_t>(&stored))
                restarted.SetInt(key, *value);
        }
        restarted.Commit();
        const int32_t index = restarted.GetInt("Lodge_HireZone_currentDefIndex", 0);
        // An unwritten debt means the whole price of the worker at that index, so the default
        // depends on the index just read.
        const int32_t owed = restarted.GetInt("Lodge_HireZone_money", index == 0 ? 10 : 25);
        const int32_t balance = restarted.GetInt("money", 400);
        // Price and balance must be saved together: after ticks of 1 and 2 the balance is 397 and
        // the debt 7, and the difference stays 390 at every frame of the payment.
        if (index == 0) {
            // Whatever left the balance is no longer owed.
            EXPECT_EQ(balance - owed, 400 - 10) << frame;
        }
        if (index == 1) {
            ++committedNext;
            EXPECT_EQ(owed, 25) << frame;
            EXPECT_EQ(balance, 390) << frame;
        }
    }
    // The checks for index 1 run only if some frame reached it; without this count the test could
    // pass without having looked at the handover.
    EXPECT_GT(committedNext, 0) << "the frames looked at reach the next worker's offer";
}

}  // namespace
