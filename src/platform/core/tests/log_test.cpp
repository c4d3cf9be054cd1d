/*
 * Exercises a log that stores lines and passes each to an optional sink. A write records the line
 * first and then calls the sink, which may itself write or replace the sink, so several tests
 * re-enter the log from inside the callback. The sink's copies and the stored lines are compared
 * separately, because clearing, removing the sink or turning retention off affects one and not the
 * other.
 */
#include "platform/core/log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Reduces lines to their text so that a whole sequence can be compared in one check; levels are
// checked apart.
std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> texts;
    for (const LogLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

TEST(Log, KeepsEveryLineInOrderWithItsLevelAndTextUntouched) {
    Log log;
    log.Info("[TARN][ADS] rewarded video ready");
    log.Warning("[TARN][STORE] slow write");
    log.Error("[TARN][SCENE] missing template 'pump'");
    // An empty text and a repeated one are lines like any other: neither is dropped or merged.
    log.Write(LogLevel::Normal, "");
    log.Info("[TARN][ADS] rewarded video ready");

    const std::vector<LogLine>& lines = log.Lines();
    // Stops the test here if the count is wrong, since the indexing below would run past the end.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ((std::vector<std::string>{"[TARN][ADS] rewarded video ready", "[TARN][STORE] slow write",
                                        "[TARN][SCENE] missing template 'pump'", "",
                                        "[TARN][ADS] rewarded video ready"}),
              Texts(lines));
    EXPECT_EQ(LogLevel::Normal, lines[0].level);
    EXPECT_EQ(LogLevel::Warning, lines[1].level);
    EXPECT_EQ(LogLevel::Error, lines[2].level);
}

TEST(Log, ForwardsEachLineToTheSinkAsItIsWritten) {
    Log log;
    log.Info("before the sink");
    std::vector<LogLine> received;
    log.SetSink([&](const LogLine& line) {
        // The line is already recorded when the sink hears of it.
        EXPECT_EQ(line.text, log.Lines().back().text);
        received.push_back(line);
    });
    log.Warning("first");
    log.Error("second");
    // Clearing drops the stored lines but leaves the sink in place, so "after clear" still reaches
    // it.
    log.Clear();
    log.Info("after clear");

    EXPECT_EQ((std::vector<std::string>{"first", "second", "after clear"}), Texts(received));
    EXPECT_EQ(LogLevel::Warning, received[0].level);
    EXPECT_EQ((std::vector<std::string>{"after clear"}), Texts(log.Lines()));

    // An empty function removes the sink. The line written next is stored, giving two lines since
    // the clear, while the sink's count stays at three.
    log.SetSink({});
    log.Info("unheard");
    EXPECT_EQ(3u, received.size());
    EXPECT_EQ(2u, log.Lines().size());
}

TEST(Log, LetsTheSinkWriteClearAndReplaceItself) {
    Log log;
    std::vector<std::string> outer;
    std::vector<std::string> replacement;
    log.SetSink([&](const LogLine& line) {
        outer.push_back(line.text);
        // The echoed texts differ from "echo", so the nested calls do not recurse further. One
        // outer line plus 64 nested ones gives 65 in both the store and the sink's list.
        if (line.text == "echo") {
            // Enough writes to force the line store to grow under the line being forwarded.
            for (int i = 0; i < 64; ++i) {
                log.Info("echoed " + std::to_string(i));
            }
            // The reference must still read the original text although the store has grown and
            // other lines have been forwarded meanwhile.
            EXPECT_EQ("echo", line.text);
        }
        if (line.text == "swap") {
            // Replaces the function that is currently running. Its captures are used again right
            // after, so the log must keep the old callable alive until it returns; the new one
            // first hears the next line.
            log.SetSink([&](const LogLine& next) { replacement.push_back(next.text); });
            outer.push_back("still running after the swap");
        }
    });
    log.Info("echo");
    ASSERT_EQ(65u, log.Lines().size());
    EXPECT_EQ("echo", log.Lines()[0].text);
    EXPECT_EQ("echoed 63", log.Lines()[64].text);
    EXPECT_EQ(65u, outer.size());

    log.Info("swap");
    log.Info("after");
    EXPECT_EQ("still running after the swap", outer.back());
    EXPECT_EQ((std::vector<std::string>{"after"}), replacement);
}

TEST(Log, WritesCallerKeptTextAsAnyLineWhetherRetainedOrStreamed) {
    for (const bool retain : {true, false}) {
        Log log;
        log.SetRetainLines(retain);
        std::vector<LogLine> received;
        log.SetSink([&](const LogLine& line) {
            // Copies the line before the nested write, which puts "outer" ahead of "inner" and
            // keeps the text after the callback ends.
            received.push_back(line);
            // A write from inside, while the reused line is out, still arrives whole and in order.
            if (line.text == "outer") {
                log.WriteText(LogLevel::Error, "inner");
                EXPECT_EQ("outer", line.text);
            }
        });
        std::string buffer = "outer and more";
        // The view covers five characters with no terminator after them, so its length has to be
        // respected. The buffer is then overwritten, which must not change what was already
        // logged.
        log.WriteText(LogLevel::Warning, std::string_view(buffer).substr(0, 5));
        buffer = "[TARN][ANALYTICS] Session time: 12";
        log.WriteText(LogLevel::Normal, buffer);

        EXPECT_EQ((std::vector<std::string>{"outer", "inner", "[TARN][ANALYTICS] Session time: 12"}),
                  Texts(received))
            << "retained " << retain;
        EXPECT_EQ(LogLevel::Warning, received[0].level);
        EXPECT_EQ(LogLevel::Error, received[1].level);
        // Without retention the sink gets the same three lines but the store stays empty.
        EXPECT_EQ(retain ? Texts(received) : std::vector<std::string>{}, Texts(log.Lines()));
    }
}

}  // namespace
}  // namespace platform
