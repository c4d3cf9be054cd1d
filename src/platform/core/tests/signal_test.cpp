/*
 * Pins down how a signal calls its handlers and how connections control them, above all when
 * handlers change the signal while it is emitting. Handlers run in the order they were connected;
 * a disconnect takes effect at once, even in an Emit already under way, while a new handler waits
 * for the next Emit. Plain connections are shared handles that do not disconnect when they die,
 * whereas a scoped one does. Most tests log calls into a vector, so both the order and the number
 * of calls are compared.
 */
#include "platform/core/signal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Signal, CallsHandlersInSubscriptionOrderIncludingDuplicates) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> calls;
    const auto record = [&](int amount, const std::string& what) {
        calls.push_back(what + " " + std::to_string(amount));
    };
    signal.Connect(record);
    signal.Connect(
        [&](int amount, const std::string&) { calls.push_back("tally " + std::to_string(amount)); });
    // Connecting the same callable again makes a second, separate subscription, so Count gives 3.
    signal.Connect(record);

    signal.Emit(5, "barrel");
    EXPECT_EQ((std::vector<std::string>{"barrel 5", "tally 5", "barrel 5"}), calls);
    EXPECT_EQ(3u, signal.Count());
}

TEST(Signal, SkipsAHandlerDisconnectedDuringEmit) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Both connections are declared before the handlers because the lambda captures them by
    // reference and they are assigned only once Connect returns.
    Connection neighbour;
    Connection self;
    signal.Connect([&] { calls.push_back("a"); });
    self = signal.Connect([&] {
        calls.push_back("b");
        // The next line still reads a capture of this lambda, so a running handler has to stay
        // alive after its own disconnect.
        self.Disconnect();
        neighbour.Disconnect();
    });
    neighbour = signal.Connect([&] { calls.push_back("c"); });
    signal.Connect([&] { calls.push_back("d"); });

    signal.Emit();
    // "c" was connected when Emit began, but is skipped because "b" disconnected it before its
    // turn.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "d"}), calls);
    EXPECT_FALSE(self.Connected());
    EXPECT_FALSE(neighbour.Connected());
    EXPECT_EQ(2u, signal.Count());

    calls.clear();
    signal.Emit();
    EXPECT_EQ((std::vector<std::string>{"a", "d"}), calls);
}

TEST(Signal, DisconnectingAnEarlierHandlerLeavesTheCurrentEmitAlone) {
    Signal<> signal;
    std::vector<std::string> calls;
    Connection first = signal.Connect([&] { calls.push_back("first"); });
    signal.Connect([&] {
        calls.push_back("second");
        // If this erased the entry at once, the later handlers would move down a place and the
        // running loop could skip "third".
        first.Disconnect();
    });
    signal.Connect([&] { calls.push_back("third"); });

    signal.Emit();
    signal.Emit();
    EXPECT_EQ((std::vector<std::string>{"first", "second", "third", "second", "third"}), calls);
}

TEST(Signal, WaitsUntilTheNextEmitToCallHandlersConnectedDuringOne) {
    Signal<> signal;
    std::vector<std::string> calls;
    bool added = false;
    signal.Connect([&] {
        calls.push_back("adder");
        // The flag keeps the second Emit from adding another 40 handlers.
        if (!added) {
            added = true;
            // Enough connections to make the handler list grow mid-Emit.
            for (int i = 0; i < 40; ++i) {
                signal.Connect([&calls, i] { calls.push_back("late " + std::to_string(i)); });
            }
        }
    });
    signal.Connect([&] { calls.push_back("original"); });

    signal.Emit();
    EXPECT_EQ((std::vector<std::string>{"adder", "original"}), calls);
    calls.clear();
    signal.Emit();
    // The second Emit calls the 2 early handlers and the 40 late ones, with the late ones at the
    // end in the order they were added.
    ASSERT_EQ(42u, calls.size());
    EXPECT_EQ("original", calls[1]);
    EXPECT_EQ("late 39", calls.back());
}

TEST(Signal, SupportsEmittingFromInsideAHandler) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Connection second;
    signal.Connect([&](int depth) {
        calls.push_back("first " + std::to_string(depth));
        // Only the outer call emits again, which ends the recursion at depth 1.
        if (depth == 0) {
            signal.Emit(1);
        }
    });
    second = signal.Connect([&](int depth) {
        calls.push_back("second " + std::to_string(depth));
        // Disconnecting in the inner Emit also holds for the outer one still under way.
        second.Disconnect();
    });
    signal.Connect([&](int depth) { calls.push_back("third " + std::to_string(depth)); });

    signal.Emit(0);
    // The inner Emit runs to its end before the outer one goes on. By then "second" is gone, so
    // the outer pass goes from "first 0" straight to "third 0".
    EXPECT_EQ((std::vector<std::string>{"first 0", "first 1", "second 1", "third 1", "third 0"}), calls);
    EXPECT_EQ(2u, signal.Count());
}

TEST(Signal, StopsEveryoneAfterDisconnectAllEvenMidEmit) {
    Signal<> signal;
    int calls = 0;
    signal.Connect([&] {
        ++calls;
        // The handler clears the signal it is being called from; the one after it must not run in
        // this pass or the next.
        signal.DisconnectAll();
    });
    const Connection later = signal.Connect([&] { ++calls; });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(1, calls);
    EXPECT_FALSE(later.Connected());
    EXPECT_EQ(0u, signal.Count());
}

TEST(Signal, IgnoresAnEmptyHandler) {
    Signal<int> signal;
    // Calling an empty std::function throws, so Connect must not store it and hands back a
    // connection that is not connected.
    const Connection connection = signal.Connect(std::function<void(int)>());
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(0u, signal.Count());
    signal.Emit(3);
}

TEST(Connection, SharesOneSubscriptionBetweenCopies) {
    Signal<> signal;
    int calls = 0;
    const Connection original = signal.Connect([&] { ++calls; });
    Connection copy = original;
    // Disconnecting through one copy ends the subscription for the original too.
    copy.Disconnect();
    EXPECT_FALSE(original.Connected());
    signal.Emit();
    EXPECT_EQ(0, calls);
    copy.Disconnect();  // again: harmless
    EXPECT_FALSE(Connection().Connected());
}

TEST(Connection, OutlivesItsSignalSafely) {
    Connection plain;
    ScopedConnection scoped;
    // A weak pointer watches the captured value without keeping it alive.
    std::weak_ptr<int> capture;
    {
        Signal<> signal;
        auto owned = std::make_shared<int>(7);
        capture = owned;
        // The lambda holds its own shared_ptr, so after the block ends only a surviving handler
        // could keep the value alive.
        plain = signal.Connect([owned] { ++*owned; });
        scoped = signal.Connect([] {});
        EXPECT_TRUE(plain.Connected());
        EXPECT_TRUE(scoped.Connected());
    }
    // The handler and what it captured die with the signal, not with the last connection.
    EXPECT_TRUE(capture.expired());
    EXPECT_FALSE(plain.Connected());
    EXPECT_FALSE(scoped.Connected());
    // With the signal gone, disconnecting must do nothing rather than reach into the destroyed
    // object.
    plain.Disconnect();
    scoped.Disconnect();
}

TEST(ScopedConnection, DisconnectsWhenItDies) {
    Signal<> signal;
    int calls = 0;
    {
        ScopedConnection scoped = signal.Connect([&] { ++calls; });
        // This Emit is the single counted call; the one after the block finds no handler.
        signal.Emit();
    }
    signal.Emit();
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0u, signal.Count());
}

TEST(ScopedConnection, HandsOverOnMoveAndDropsTheOldOneOnReassign) {
    Signal<> signal;
    std::vector<std::string> calls;
    ScopedConnection first = signal.Connect([&] { calls.push_back("first"); });
    // The optional lets the test destroy the scoped connection at a chosen moment with reset().
    std::optional<ScopedConnection> moved(std::move(first));
    EXPECT_TRUE(moved->Connected());
    EXPECT_FALSE(first.Connected());  // moved-from holds nothing

    *moved = signal.Connect([&] { calls.push_back("second"); });
    signal.Emit();
    // Assigning a new connection disconnected "first", so only "second" is called.
    EXPECT_EQ((std::vector<std::string>{"second"}), calls);

    // Release passes the subscription to a plain connection, so destroying the emptied scoped one
    // no longer disconnects it.
    const Connection kept = moved->Release();
    moved.reset();
    EXPECT_TRUE(kept.Connected());
    signal.Emit();
    EXPECT_EQ((std::vector<std::string>{"second", "second"}), calls);
}

}  // namespace
}  // namespace platform
