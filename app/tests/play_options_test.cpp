/*
 * Checks how the arguments of the play command become PlayOptions, and how RunOptionsOf turns
 * those into the options of a run. Accepted command lines go through Parsed, which reports a
 * refusal as a test failure. Refused ones go straight to ParseCommandLine, so that the exact error
 * text can be compared.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/play_command.h"

namespace app {
namespace {

// EXPECT_TRUE is used because the ASSERT macros cannot return from a function with a result. The
// code therefore goes on after a refusal and must not read the empty command: a missing command or
// one of another kind gives default options.
PlayOptions Parsed(const std::vector<std::string>& args) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.command) << parsed.error;
    const auto* options = parsed.command ? std::get_if<PlayOptions>(&*parsed.command) : nullptr;
    return options ? *options : PlayOptions{};
}

TEST(PlayOptionsTest, ReadsEveryOption) {
    // Only --width is joined to its value with an equals sign, so both spellings are covered in
    // one command line.
    const PlayOptions options =
        Parsed({"play",         "--scene", "sandbox",      "--store",  "s.sqlite3", "--seed",          "7",
                "--script",     "t.json",  "--width=320",  "--height", "200",       "--screenshot-at", "1.5",
                "--screenshot", "a.png",   "--exit-after", "3",        "--events",  "e.jsonl"});
    EXPECT_EQ(options.scene, "sandbox");
    EXPECT_EQ(options.store, "s.sqlite3");
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.script, "t.json");
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 200);
    EXPECT_EQ(options.screenshotAt, 1.5);
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_EQ(options.exitAfter, 3.0);
    EXPECT_EQ(options.events, "e.jsonl");
}

TEST(PlayOptionsTest, DefaultsToAnOpenEndedWindowOfTheDefaultScene) {
    const PlayOptions options = Parsed({"play"});
    EXPECT_EQ(options.scene, "default");
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    EXPECT_FALSE(options.exitAfter);
    const RunOptions run = RunOptionsOf(options);
    EXPECT_EQ(run.fps, 60);
    // Without --exit-after the run still gets a length, at least 1e9 seconds or more than 31
    // years.
    EXPECT_GE(*run.seconds, 1e9);
    EXPECT_EQ(*RunOptionsOf(Parsed({"play", "--exit-after", "2.5"})).seconds, 2.5);
}

TEST(PlayOptionsTest, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"play", "--width", "0"}, "--width expects whole pixels from 1 to 16384, got '0'"},
        {{"play", "--height", "tall"}, "--height expects whole pixels from 1 to 16384, got 'tall'"},
        {{"play", "--exit-after", "-1"}, "--exit-after expects seconds of play from 0 to 1e+09, got '-1'"},
        {{"play", "--screenshot", "a.png"}, "--screenshot-at T and --screenshot FILE go together"},
        {{"play", "--screenshot-at", "5", "--screenshot", "a.png", "--exit-after", "3"},
         "--screenshot-at 5 is after --exit-after 3: the window would close first"},
        {{"play", "--fps", "30"}, "unknown option '--fps' for play"},
        {{"play", "--seed", "1", "--seed", "2"}, "--seed given twice"},
        {{"play", "sandbox"}, "play takes no argument 'sandbox'"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // The last argument tells the cases apart when one is accepted by mistake.
        EXPECT_FALSE(parsed.command) << c.args.back();
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
}  // namespace app
