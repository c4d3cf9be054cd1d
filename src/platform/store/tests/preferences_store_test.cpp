// The behaviour every store shares, run against the memory store and the file store alike.

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "store_test_support.h"

namespace platform {
namespace {

using testing::TempDir;
using testing::Write;

// One store under test; `onDisk` decides both which store Open() builds and whether Restart() does
// anything.
struct Backend {
    const char* name;
    bool onDisk;
};

// Gives each test a store reached only through the PreferencesStore interface, so one test body
// covers both backends. SetUp() opens it, and Restart() puts a file reload between a commit and
// the checks that follow.
class StoreContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { Open(); }

    PreferencesStore& Store() { return *mStore; }

    // The next game over the same progress: the file is closed and opened again, the memory store is
    // handed on as it is.
    void Restart() {
        if (GetParam().onDisk) {
            // The old store has to be gone before Open() runs, since it holds the file
            // exclusively. Assigning the new store over the old one would open the file a second
            // time first, and that open would be refused.
            mStore.reset();
            Open();
        }
    }

private:
    void Open() {
        if (GetParam().onDisk) {
            mStore = SqliteStore::Open(mDir / "prefs.db");
        } else {
            mStore = std::make_unique<MemoryStore>();
        }
    }

    // Declared before mStore so that it is destroyed after it: the store's destructor may still
    // commit, and does so while the folder object is alive.
    TempDir mDir;
    std::unique_ptr<PreferencesStore> mStore;
};

// These defaults differ from every value stored in the table below, so a read that fell back to
// the default cannot pass for a read of the stored value.
constexpr int32_t kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
constexpr const char* kTextDefault = "default";

// One key with the result expected from each typed getter. An empty `stored` means the key is
// never written, so all three getters must return their defaults.
struct TypedReadCase {
    const char* key;
    std::optional<PrefValue> stored;
    int32_t asInt;
    float asFloat;
    std::string asText;
};

const TypedReadCase kTypedReads[] = {
    {"an int", int32_t{42}, 42, kFloatDefault, kTextDefault},
    {"a zero int", int32_t{0}, 0, kFloatDefault, kTextDefault},
    {"the lowest int", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
     kFloatDefault, kTextDefault},
    {"a float", 2.5f, kIntDefault, 2.5f, kTextDefault},
    {"a zero float", 0.0f, kIntDefault, 0.0f, kTextDefault},
    {"digits as text", std::string("42"), kIntDefault, kFloatDefault, "42"},
    {"empty text", std::string(), kIntDefault, kFloatDefault, ""},
    {"a missing key", std::nullopt, kIntDefault, kFloatDefault, kTextDefault},
};

// A value read as another kind must give the default, not a conversion: text "42" read by GetInt
// gives -7, and int 42 read by GetString gives "default".
TEST_P(StoreContract, ReadsEachKindOnlyAsItself) {
    for (const TypedReadCase& item : kTypedReads) {
        if (item.stored) {
            Write(Store(), item.key, *item.stored);
        }
    }
    // Runs twice over the same rows: first while the writes are still queued, then on what was
    // committed and, for the file store, loaded again.
    const auto check = [this](const char* when) {
        for (const TypedReadCase& item : kTypedReads) {
            SCOPED_TRACE(::testing::Message() << item.key << ", " << when);
            EXPECT_EQ(Store().GetInt(item.key, kIntDefault), item.asInt);
            EXPECT_EQ(Store().GetFloat(item.key, kFloatDefault), item.asFloat);
            EXPECT_EQ(Store().GetString(item.key, kTextDefault), item.asText);
            EXPECT_EQ(Store().HasKey(item.key), item.stored.has_value());
            const std::optional<PrefEntry> entry = Store().Find(item.key);
            // A failed ASSERT returns from this lambda only, so the remaining rows of this pass
            // are skipped while the test itself goes on.
            ASSERT_EQ(entry.has_value(), item.stored.has_value());
            if (entry) {
                EXPECT_EQ(entry->value, *item.stored);
            }
        }
    };
    check("before the commit");
    Store().Commit();
    Restart();
    check("after a restart");
}

// One frame of changes and the complete listing it must leave, in key order because List() is
// compared with it as a whole.
struct BatchCase {
    const char* name;
    std::function<void(PreferencesStore&)> frame;
    std::vector<PrefEntry> expected;
};

// Every frame starts from a = 1, b = "two", c = 3.5 committed.
const BatchCase kBatches[] = {
    {"another kind replaces the value",
     [](PreferencesStore& s) { s.SetString("a", "one"); },
     {{"a", std::string("one")}, {"b", std::string("two")}, {"c", 3.5f}}},
    {"a deleted key is gone",
     [](PreferencesStore& s) { s.DeleteKey("b"); },
     {{"a", int32_t{1}}, {"c", 3.5f}}},
    {"deleting a missing key changes nothing",
     [](PreferencesStore& s) { s.DeleteKey("zzz"); },
     {{"a", int32_t{1}}, {"b", std::string("two")}, {"c", 3.5f}}},
    {"a key set and deleted in one frame is never stored",
     [](PreferencesStore& s) {
         s.SetInt("d", 4);
         s.DeleteKey("d");
     },
     {{"a", int32_t{1}}, {"b", std::string("two")}, {"c", 3.5f}}},
    {"a key deleted and set again keeps the new value",
     [](PreferencesStore& s) {
         s.DeleteKey("a");
         s.SetFloat("a", 5.0f);
     },
     {{"a", 5.0f}, {"b", std::string("two")}, {"c", 3.5f}}},
    {"delete all erases everything", [](PreferencesStore& s) { s.DeleteAll(); }, {}},
    {"writes after delete all are kept",
     [](PreferencesStore& s) {
         // Order decides the result: the old a, b and c go first, then b = 7 is set and deleted
         // again, which leaves d = 4 alone.
         s.DeleteAll();
         s.SetInt("b", 7);
         s.SetInt("d", 4);
         s.DeleteKey("b");
     },
     {{"d", int32_t{4}}}},
    {"writes before delete all are erased too",
     [](PreferencesStore& s) {
         s.SetInt("d", 4);
         s.DeleteAll();
     },
     {}},
};

TEST_P(StoreContract, ShowsEachFrameAtOnceAndTheSameAfterARestart) {
    for (const BatchCase& batch : kBatches) {
        SCOPED_TRACE(batch.name);
        // All cases share one store, so what the previous one left is erased first; after "a key
        // deleted and set again", for example, a would still be the float 5.0.
        Store().DeleteAll();
        Store().SetInt("a", 1);
        Store().SetString("b", "two");
        Store().SetFloat("c", 3.5f);
        Store().Commit();
        // Makes the frame run on values loaded from the file, not on those the store still
        // remembers from writing them.
        Restart();

        batch.frame(Store());
        EXPECT_EQ(Store().List(), batch.expected) << "in the same frame";
        Store().Commit();
        Restart();
        EXPECT_EQ(Store().List(), batch.expected) << "after a restart";
    }
}

TEST_P(StoreContract, KeepsAnyTextAsAKeyAndListsKeysInByteOrder) {
    // Keys that would break if they were pasted into SQL, cut at a NUL or treated as plain ASCII.
    // The explicit length 10 keeps the whole of "nul\0inside": 3 letters, the NUL and 6 more.
    const std::vector<std::string> keys = {
        "",
        " ",
        "it's",
        "\"quoted\"",
        "site/3/price",
        "Robert'); DROP TABLE prefs;--",
        std::string("nul\0inside", 10),
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",  // a Cyrillic word
        "\xF0\x9F\x9B\xA2 barrels",          // an oil drum emoji
    };
    std::vector<PrefEntry> expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Store().SetInt(keys[i], static_cast<int32_t>(i));
        expected.push_back({keys[i], static_cast<int32_t>(i)});
    }
    // std::string compares bytes as unsigned values, so "Robert..." (0x52) comes before "it's"
    // (0x69), and the keys starting with 0xD0 and 0xF0 come last.
    std::sort(expected.begin(), expected.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    Store().Commit();
    Restart();

    EXPECT_EQ(Store().List(), expected);
    // Each value is its key's index, so two keys taken for one another show up as a wrong number;
    // -1 is no index and marks a key that was not found.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(Store().GetInt(keys[i], -1), static_cast<int32_t>(i)) << "key #" << i;
    }
}

TEST_P(StoreContract, KeepsEveryValueBitForBit) {
    const std::vector<float> floats = {
        std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        0.1f,
    };
    const std::vector<int32_t> ints = {std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max(), -1};
    std::string bigJson = "[";
    // Builds a text of about 1.3 million bytes: each entry takes 8 characters plus the digits of
    // its number.
    for (int i = 0; i < 100000; ++i) {
        bigJson += "{\"id\":" + std::to_string(i) + "},";
    }
    // Turns the comma after the last entry into the closing bracket, so the length stays the same.
    bigJson.back() = ']';
    const std::vector<std::string> texts = {std::string("a\0b", 3), "\xE2\x82\xAC 12,50", bigJson};

    for (std::size_t i = 0; i < floats.size(); ++i) {
        Store().SetFloat("float " + std::to_string(i), floats[i]);
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        Store().SetInt("int " + std::to_string(i), ints[i]);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Store().SetString("text " + std::to_string(i), texts[i]);
    }
    Store().Commit();
    Restart();

    for (std::size_t i = 0; i < floats.size(); ++i) {
        // The default 1.0 is not among the stored floats and is not NaN, so a lost key fails
        // either branch.
        const float read = Store().GetFloat("float " + std::to_string(i), 1.0f);
        // NaN is unequal even to itself, so the check here is that a NaN comes back, whatever its
        // bits.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(read)) << "float #" << i << " reads " << read;
        } else {
            // Comparing bits tells -0.0 (0x80000000) from 0.0, which == treats as equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << "float #" << i;
        }
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(Store().GetInt("int " + std::to_string(i)), ints[i]);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // EXPECT_EQ would print both texts on a mismatch, more than a megabyte each; this form
        // prints the index alone.
        EXPECT_TRUE(Store().GetString("text " + std::to_string(i)) == texts[i]) << "text #" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract,
                         ::testing::Values(Backend{"Memory", false}, Backend{"Sqlite", true}),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace platform
