/*
 * Tests a queue that takes callbacks from any thread and runs them on the thread that calls Drain.
 * Drain works through what was waiting when it began and returns how many it ran, so later posts
 * wait for the next call. The tests cover order on one thread, posts made in the middle of a
 * drain, and two producers racing with the consumer.
 */
#include "platform/core/main_thread_queue.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MainThreadQueue, RunsCallbacksInPostOrderOncePerDrain) {
    MainThreadQueue queue;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) {
        queue.Post([&ran, i] { ran.push_back(i); });
    }
    // An empty function is ignored: it is neither called nor counted, so the drain reports five.
    queue.Post({});
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(5u, queue.Drain());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), ran);
    EXPECT_EQ(0u, queue.Drain());
    EXPECT_EQ(5u, ran.size());
}

TEST(MainThreadQueue, HoldsBackCallbacksPostedDuringADrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("first");
        queue.Post([&] { ran.push_back("from a callback"); });
        // A post from another thread that certainly happens while this Drain runs.
        std::thread other([&] { queue.Post([&] { ran.push_back("from another thread"); }); });
        // Joining inside the callback proves that Post does not wait for the running drain; if it
        // did, neither thread could go on.
        other.join();
        EXPECT_EQ(0u, queue.Drain());  // nested: must not run the newcomers early
    });
    queue.Post([&] { ran.push_back("second"); });

    // The two newcomers are left out of this count and run in the second drain, in the order they
    // were posted.
    EXPECT_EQ(2u, queue.Drain());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), ran);
    EXPECT_EQ(2u, queue.Drain());
    EXPECT_EQ((std::vector<std::string>{"first", "second", "from a callback", "from another thread"}), ran);
}

TEST(MainThreadQueue, KeepsEachThreadsOrderWhileTheMainThreadDrains) {
    constexpr int kPerThread = 5000;
    MainThreadQueue queue;
    std::vector<int> fromA;
    std::vector<int> fromB;
    const std::thread::id mainThread = std::this_thread::get_id();
    int offMainThread = 0;
    std::atomic<int> producersDone = 0;
    const auto producer = [&](std::vector<int>& into) {
        for (int i = 0; i < kPerThread; ++i) {
            // Capturing the reference `into` by reference reaches the vector itself, so the
            // callback stays valid after the producer returns. The vector and the plain counter
            // need no lock as long as callbacks run on the draining thread alone.
            queue.Post([&into, i, &offMainThread, mainThread] {
                if (std::this_thread::get_id() != mainThread) {
                    ++offMainThread;
                }
                into.push_back(i);
            });
        }
        // Counted after the producer's last post, so a count of two means that nothing more will
        // arrive.
        ++producersDone;
    };
    std::thread a(producer, std::ref(fromA));
    std::thread b(producer, std::ref(fromB));
    // Drains until every post has run, or until one drain after both producers finished: a lost post
    // then fails the checks below instead of spinning for ever.
    std::size_t total = 0;
    for (bool last = false; total < 2 * kPerThread && !last;) {
        // Must be read before draining. Read afterwards, it could turn two when posts had slipped
        // in behind that drain, and the loop would end with them still queued.
        last = producersDone == 2;
        total += queue.Drain();
    }
    a.join();
    b.join();

    EXPECT_EQ(0u, queue.Drain());
    EXPECT_EQ(0, offMainThread);
    ASSERT_EQ(static_cast<std::size_t>(kPerThread), fromA.size());
    ASSERT_EQ(static_cast<std::size_t>(kPerThread), fromB.size());
    // Each producer's numbers must arrive as 0, 1, 2 and so on; how the two producers interleave
    // is left open.
    for (int i = 0; i < kPerThread; ++i) {
        ASSERT_EQ(i, fromA[static_cast<std::size_t>(i)]);
        ASSERT_EQ(i, fromB[static_cast<std::size_t>(i)]);
    }
}

}  // namespace
}  // namespace platform
