// Runs the real `oilport` binary over the shipped default scene, as a player's session would go.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frame/analytics.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_world.h"

namespace {

using platform::testing::ReadBytes;
using platform::testing::TempDir;
using platform::testing::WriteBytes;

class ProgramRun : public ::testing::Test {
protected:
    /// Runs `oilport ARGS` with the store in the test's folder; the exit code, stdout in Out().
    int Oilport(const std::string& args) {
        const std::string command = fmt::format("'{}' {} >'{}' 2>'{}'", OILPORT_PROGRAM, args,
                                                (mDir / "out").string(), (mDir / "err").string());
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() { return ReadBytes(mDir / "out"); }
    std::string Err() { return ReadBytes(mDir / "err"); }
    std::string Path(const std::string& name) { return (mDir / name).string(); }

    /// A quiet run over `store` with extra options; fails the test on a nonzero exit.
    void Run(const std::string& store, const std::string& options) {
        ASSERT_EQ(Oilport(fmt::format("run --quiet --store '{}' {}", Path(store), options)), 0) << Err();
    }
    /// The stored integer, or none when the key is absent.
    std::optional<int> Stored(const std::string& store, const std::string& key) {
        if (Oilport(fmt::format("prefs --store '{}' get {}", Path(store), key)) != 0)
            return std::nullopt;
        return std::stoi(Out());
    }
    /// Each line of an events file as JSON.
    std::vector<nlohmann::json> Events(const std::string& file) {
        std::vector<nlohmann::json> events;
        const std::string text = ReadBytes(mDir / file);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            events.push_back(nlohmann::json::parse(text.substr(start, end - start)));
            start = end + 1;
        }
        return events;
    }

    TempDir mDir;
};

TEST_F(ProgramRun, OnePressOfSpaceLeavesFourteenHundredInTheStore) {
    WriteBytes(mDir / "space.json", R"({"steps": [{"at": 0.5, "key": "Space"}]})");
    Run("a.sqlite3", "--script " + Path("space.json"));
    EXPECT_EQ(Stored("a.sqlite3", "money"), 1400);
}

TEST_F(ProgramRun, SixtyOneSecondsOfPlayCountOneMinuteAndOnePlayTimeEvent) {
    Run("a.sqlite3", "--seconds 61 --events " + Path("a.events"));
    EXPECT_EQ(Stored("a.sqlite3", "session-minutes"), 1);
    int playTimes = 0;
    for (const nlohmann::json& event : Events("a.events")) {
        if (event["name"] != "PlayTime")
            continue;
        ++playTimes;
        EXPECT_EQ(event["service"], "publisher");
        EXPECT_EQ(event["level"], 1);
        EXPECT_EQ(event["params"], nlohmann::json::parse(R"([["progress", 0]])"));
        EXPECT_EQ(event["frame"], 3600);
    }
    EXPECT_EQ(playTimes, 1);
}

TEST_F(ProgramRun, FiftyNineSecondsLeftWithTheAppReachTheMinuteAfterOneSecondOfTheNextRun) {
    // The second run is one frame short of the second of play (59 frames) or exactly it (60 frames).
    for (const char* store : {"short.sqlite3", "long.sqlite3"}) {
        Run(store, "--seconds 59");
        EXPECT_EQ(Stored(store, "session-minutes"), std::nullopt);
    }
    Run("short.sqlite3", "--seconds 0.98");
    EXPECT_EQ(Stored("short.sqlite3", "session-minutes"), std::nullopt);
    Run("long.sqlite3", "--seconds 1");
    EXPECT_EQ(Stored("long.sqlite3", "session-minutes"), 1);
}

TEST_F(ProgramRun, AnHourPausedAddsNoPlayTime) {
    // 30 s of play, an hour paused, then 29 s (no minute yet) or 31 s (the minute) of play again.
    WriteBytes(mDir / "pause.json",
               R"({"steps": [{"at": 30, "pause": true}, {"at": 3630, "pause": false}]})");
    Run("short.sqlite3", "--fps 10 --seconds 3659 --script " + Path("pause.json"));
    EXPECT_EQ(Stored("short.sqlite3", "session-minutes"), std::nullopt);
    Run("long.sqlite3", "--fps 10 --seconds 3661 --script " + Path("pause.json"));
    EXPECT_EQ(Stored("long.sqlite3", "session-minutes"), 1);
}

TEST_F(ProgramRun, TheRemoteIncrementSetsTheMinutesOfTheConversionEvents) {
    std::vector<std::string> buildTokens;
    {
        platform::testing::TestWorld process;
        buildTokens = Analytics::ConversionEventTokens(platform::testing::RunningProcess());
    }
    if (buildTokens.empty()) {
        GTEST_SKIP() << "this build carries no conversion tokens (OILPORT_CONVERSION_TOKENS is empty), so "
                        "no conversion event can go out to be checked";
    }
    struct Case {
        int increments;
        std::vector<int> minutes;
    };
    const Case cases[] = {
        {0, {}},
        {5, {5, 10, 15, 20, 25}},
        {3, {3, 6, 9, 12, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.increments);
        const std::string name = std::to_string(c.increments);
        WriteBytes(mDir / (name + ".remote"),
                   fmt::format(R"({{"conversion-increments": {}}})", c.increments));
        // 31 minutes in half-second frames.
        Run(name + ".sqlite3", fmt::format("--fps 2 --seconds 1860 --remote-config '{}' --events '{}'",
                                           Path(name + ".remote"), Path(name + ".events")));
        EXPECT_EQ(Stored(name + ".sqlite3", "session-minutes"), 31);

        // Each conversion event follows the PlayTime event of its minute; a build with fewer tokens skips
        // the steps it has none for.
        std::vector<int> sentAt;
        std::vector<std::string> tokens;
        int minute = 0;
        for (const nlohmann::json& event : Events(name + ".events")) {
            if (event["name"] == "PlayTime")
                minute = event["level"];
            if (event["service"] == "attribution") {
                sentAt.push_back(minute);
                tokens.push_back(event["name"]);
            }
        }
        const size_t sent = std::min(c.minutes.size(), buildTokens.size());
        EXPECT_EQ(sentAt, std::vector<int>(c.minutes.begin(), c.minutes.begin() + static_cast<long>(sent)));
        EXPECT_EQ(tokens, std::vector<std::string>(buildTokens.begin(),
                                                   buildTokens.begin() + static_cast<long>(sent)));
    }
}

}  // namespace
