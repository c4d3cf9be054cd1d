/*
 * Runs the prefs command through Invoke and checks its exit codes, its printed text and the store
 * file it leaves. The calls in a test share only the path of the store, so a value set by one call
 * reaches the next through the file. Output and errors are checked apart, because a failed read
 * must print nothing that could pass for a value.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

class AppPrefs : public ::testing::Test {
protected:
    Invocation Prefs(std::vector<std::string> args) {
        // The command and its store go in front, so a test names only the action: {"get", "money"}
        // runs as prefs --store FILE get money.
        args.insert(args.begin(), {"prefs", "--store", Store().string()});
        return Invoke(args);
    }
    std::filesystem::path Store() const { return mDir / "prefs.sqlite3"; }

    TempDir mDir;
};

TEST_F(AppPrefs, SetValuesReadBackAsStoredAndListSortedByKey) {
    EXPECT_EQ(Prefs({"set", "money", "int", "1250"}).code, 0);
    EXPECT_EQ(Prefs({"set", "speed", "float", "4.63"}).code, 0);
    EXPECT_EQ(Prefs({"set", "scale", "float", "2"}).code, 0);
    // The raw string holds a real tab character, which get prints unchanged.
    EXPECT_EQ(Prefs({"set", "player", "text", R"({"x": 1, "note": "tab	here"})"}).code, 0);
    EXPECT_EQ(Prefs({"set", "debt", "int", "-7"}).code, 0);

    EXPECT_EQ(Prefs({"get", "money"}).out, "1250\n");
    EXPECT_EQ(Prefs({"get", "speed"}).out, "4.63\n");
    EXPECT_EQ(Prefs({"get", "player"}).out, "{\"x\": 1, \"note\": \"tab\there\"}\n");

    // A tab inside a value is written as an escape, so each row stays key, kind and value.
    const Invocation list = Prefs({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out,
              "debt\tint\t-7\nmoney\tint\t1250\nplayer\ttext\t{\"x\": 1, \"note\": \"tab\\there\"}\n"
              "scale\tfloat\t2\nspeed\tfloat\t4.63\n");
    // The text value stays a JSON string with its quotes escaped, though it looks like an object
    // itself. The float 2 is written as 2.0 here, which keeps it apart from an int.
    EXPECT_EQ(Prefs({"list", "--json"}).out,
              R"({"debt": -7, "money": 1250, "player": "{\"x\": 1, \"note\": \"tab\there\"}", "scale": 2.0, )"
              R"("speed": 4.63})"
              "\n");
}

TEST_F(AppPrefs, SetReplacesTheKindAndDeleteAndClearRemove) {
    Prefs({"set", "money", "int", "5"});
    Prefs({"set", "money", "text", "five"});
    Prefs({"set", "level", "int", "3"});
    EXPECT_EQ(Prefs({"list"}).out, "level\tint\t3\nmoney\ttext\tfive\n");

    EXPECT_EQ(Prefs({"delete", "money"}).code, 0);
    // Deleting a key that is already gone succeeds, while getting it gives code 1.
    EXPECT_EQ(Prefs({"delete", "money"}).code, 0);
    const Invocation missing = Prefs({"get", "money"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");

    EXPECT_EQ(Prefs({"clear"}).code, 0);
    EXPECT_EQ(Prefs({"list"}).out, "");
    EXPECT_EQ(Prefs({"list", "--json"}).out, "{}\n");
}

TEST_F(AppPrefs, ReadingOrRemovingFromAMissingStoreCreatesNothing) {
    EXPECT_EQ(Prefs({"get", "money"}).code, 1);
    EXPECT_EQ(Prefs({"list"}).out, "");
    EXPECT_EQ(Prefs({"delete", "money"}).code, 0);
    EXPECT_EQ(Prefs({"clear"}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(Store()));
}

TEST_F(AppPrefs, EveryActionRefusesACorruptStoreAndLeavesItsBytesAlone) {
    // This is long enough for a SQLite header but does not start with one.
    const std::string garbage(4096, 'x');
    WriteBytes(Store(), garbage);
    const std::vector<std::vector<std::string>> actions = {{"get", "money"},    {"set", "money", "int", "1"},
                                                           {"delete", "money"}, {"list"},
                                                           {"list", "--json"},  {"clear"}};
    for (const auto& action : actions) {
        const Invocation result = Prefs(action);
        EXPECT_EQ(result.code, 3) << action[0];
        EXPECT_NE(result.err.find(Store().string()), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << action[0];
        EXPECT_EQ(ReadBytes(Store()), garbage) << action[0];
    }
}

}  // namespace
}  // namespace app
