/*
 * Checks that the memory store, told to drop its uncommitted changes, returns exactly to its last
 * commit whatever kind of change was pending. Each table entry supplies one unfinished frame; the
 * test commits a known state, plays the frame, discards it and compares the listing, then commits
 * once more to show that the dropped changes stay dropped.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "store_test_support.h"

namespace platform {
namespace {

struct KilledFrame {
    const char* name;
    std::function<void(MemoryStore&)> frame;
};

const KilledFrame kKilledFrames[] = {
    {"a new key", [](MemoryStore& s) { s.SetInt("gems", 5); }},
    {"an overwrite", [](MemoryStore& s) { s.SetInt("balance", 999); }},
    {"a change of kind", [](MemoryStore& s) { s.SetString("balance", "999"); }},
    {"a deletion", [](MemoryStore& s) { s.DeleteKey("site/1"); }},
    {"delete all and a new start",
     [](MemoryStore& s) {
         s.DeleteAll();
         s.SetInt("balance", 1);
     }},
};

TEST(MemoryStore, ForgetsAFrameKilledBeforeItsCommit) {
    // Kept in ascending key order because List() is compared with it element by element; "speed"
    // sorts after both keys, so appending it below keeps that order.
    const std::vector<PrefEntry> committed = {{"balance", int32_t{120}},
                                              {"site/1", std::string("{\"paid\":40}")}};
    for (const KilledFrame& killed : kKilledFrames) {
        SCOPED_TRACE(killed.name);
        MemoryStore store;
        for (const PrefEntry& entry : committed) {
            testing::Write(store, entry.key, entry.value);
        }
        store.Commit();

        killed.frame(store);
        store.DiscardUncommitted();
        EXPECT_EQ(store.List(), committed);

        // The lost writes must not come back with the next game's first commit.
        store.SetFloat("speed", 1.5f);
        store.Commit();
        // Right after a commit there is nothing to drop, so "speed" has to survive this call.
        store.DiscardUncommitted();
        std::vector<PrefEntry> expected = committed;
        expected.push_back({"speed", 1.5f});
        EXPECT_EQ(store.List(), expected);
    }
}

}  // namespace
}  // namespace platform
