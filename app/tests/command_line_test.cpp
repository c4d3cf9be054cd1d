/*
 * Checks how argument lists become typed options, and what the program prints and returns when
 * they are wrong or ask for help. The first tests call ParseCommandLine directly and read the
 * options struct of the chosen command out of the result. The later ones go through Invoke,
 * because exit codes, the wording on stderr and the help on stdout only appear when the whole
 * program runs.
 */
#include "app/command_line.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invoke;

TEST(AppCommandLine, ReadsEveryRunOptionInEitherSpelling) {
    // Mixes "--name value" with "--name=value", and gives each option a value that differs from
    // its default, so an option that was parsed but not stored would show up below.
    const ParsedCommandLine parsed = ParseCommandLine({"run",
                                                       "--scene",
                                                       "sandbox",
                                                       "--store=/tmp/s.db",
                                                       "--script",
                                                       "s.json",
                                                       "--seconds",
                                                       "2.5",
                                                       "--fps=30",
                                                       "--seed",
                                                       "18446744073709551615",
                                                       "--remote-config",
                                                       "r.json",
                                                       "--events",
                                                       "e",
                                                       "--log",
                                                       "l",
                                                       "--report",
                                                       "r",
                                                       "--progress",
                                                       "--quiet"});
    // Has to stop the test on failure, since the next line dereferences the command; the parser's
    // error then tells why there is none.
    ASSERT_TRUE(parsed.command) << parsed.error;
    const auto& run = std::get<RunOptions>(*parsed.command);
    EXPECT_EQ(run.scene, "sandbox");
    EXPECT_EQ(run.store, std::filesystem::path("/tmp/s.db"));
    EXPECT_EQ(run.script, std::filesystem::path("s.json"));
    // 2.5 has an exact binary form, so comparing with plain equality is sound here.
    EXPECT_EQ(run.seconds, 2.5);
    EXPECT_EQ(run.fps, 30);
    // The largest 64-bit unsigned value, 2^64 - 1. The next number up is among the refused
    // arguments further down, so the two tests pin the limit from both sides.
    EXPECT_EQ(run.seed, 18446744073709551615ull);
    EXPECT_EQ(run.remoteConfig, std::filesystem::path("r.json"));
    EXPECT_EQ(run.events, std::filesystem::path("e"));
    EXPECT_EQ(run.log, std::filesystem::path("l"));
    EXPECT_EQ(run.report, std::filesystem::path("r"));
    EXPECT_TRUE(run.progress);
    EXPECT_TRUE(run.quiet);
}

TEST(AppCommandLine, RunDefaultsToTheDefaultSceneForAMinuteAtSixtyFramesWithSeedOne) {
    const ParsedCommandLine parsed = ParseCommandLine({"run"});
    ASSERT_TRUE(parsed.command);
    const auto& run = std::get<RunOptions>(*parsed.command);
    EXPECT_EQ(run.scene, "default");
    // The parser leaves the length and the store unset instead of filling in defaults, which keeps
    // "not given" apart from "given". The 60 seconds appear in the help text as the length without
    // a script or option to set it.
    EXPECT_FALSE(run.seconds);
    EXPECT_EQ(run.fps, 60);
    EXPECT_EQ(run.seed, 1u);
    EXPECT_FALSE(run.store);
}

TEST(AppCommandLine, PrefsSetChecksTheValueAgainstItsKind) {
    struct Case {
        std::vector<std::string> args;
        platform::PrefValue value;
    };
    // The first value is the smallest 32-bit int, written as a subtraction because the literal
    // 2147483648 does not fit an int. The second case puts --store behind the positional
    // arguments, where it must still be recognised. In the last, "--" ends the options, so
    // "--json" is stored as text and not read as a flag.
    const Case cases[] = {
        {{"prefs", "--store", "s", "set", "money", "int", "-2147483648"}, int32_t{-2147483647 - 1}},
        {{"prefs", "set", "speed", "float", "4.63", "--store", "s"}, 4.63f},
        {{"prefs", "--store", "s", "set", "name", "text", "two words"}, std::string("two words")},
        {{"prefs", "--store", "s", "set", "flag", "text", "--", "--json"}, std::string("--json")},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Index 4 exists in each case, but it is the key only where --store comes first; in the
        // speed case it is the value 4.63.
        ASSERT_TRUE(parsed.command) << c.args[4] << ": " << parsed.error;
        const auto& prefs = std::get<PrefsOptions>(*parsed.command);
        EXPECT_EQ(prefs.action, PrefsAction::Set);
        EXPECT_EQ(prefs.store, std::filesystem::path("s"));
        EXPECT_EQ(prefs.value, c.value) << c.args[4];
    }
}

TEST(AppCommandLine, RefusesMalformedCommandsWithAUsageError) {
    struct Case {
        std::vector<std::string> args;
        std::string errorFragment;
    };
    // Several values sit just past a limit: 2147483648 is one more than the largest int,
    // 18446744073709551616 one more than the largest seed, and 1e39 lies beyond the float maximum
    // of about 3.4e38. An option followed by another option, or by "=" and nothing, counts as
    // lacking its value, so "--scene --quiet" does not look for a scene called --quiet.
    const Case cases[] = {
        {{}, "no command"},
        {{"fly"}, "unknown command 'fly'"},
        {{"run", "--speed", "2"}, "unknown option '--speed'"},
        {{"run", "--scene"}, "--scene needs a value"},
        {{"run", "--scene", "--quiet"}, "--scene needs a value"},
        {{"run", "--store="}, "--store needs a value"},
        {{"run", "--seconds", "soon"}, "--seconds expects"},
        {{"run", "--seconds", "-1"}, "--seconds expects"},
        {{"run", "--seconds", "nan"}, "--seconds expects"},
        {{"run", "--fps", "0"}, "--fps expects"},
        {{"run", "--fps", "60.5"}, "--fps expects"},
        {{"run", "--seed", "-1"}, "--seed expects"},
        {{"run", "--seed", "18446744073709551616"}, "--seed expects"},
        {{"run", "--quiet=yes"}, "--quiet takes no value"},
        {{"run", "extra"}, "no argument 'extra'"},
        {{"prefs", "--store", "s"}, "needs an action"},
        {{"prefs", "--store", "s", "get"}, "get KEY"},
        {{"prefs", "--store", "s", "get", "a", "b"}, "get KEY"},
        {{"prefs", "--store", "s", "fetch", "a"}, "unknown prefs action 'fetch'"},
        {{"prefs", "--store", "s", "get", "a", "--json"}, "--json goes with prefs list only"},
        {{"prefs", "--store", "s", "set", "a", "int", "12x"}, "'12x' is not an int"},
        {{"prefs", "--store", "s", "set", "a", "int", "2147483648"}, "'2147483648' is not an int"},
        {{"prefs", "--store", "s", "set", "a", "float", "1e39"}, "'1e39' is not a float"},
        {{"prefs", "--store", "s", "set", "a", "float", "inf"}, "'inf' is not a float"},
        {{"prefs", "--store", "s", "set", "a", "bool", "true"}, "int, float or text, not 'bool'"},
        {{"prefs", "--store", "s", "delete", ""}, "KEY must not be empty"},
        {{"check"}, "at least one FILE"},
        {{"check", "--lenient", "a.json"}, "unknown option '--lenient'"},
        {{"check", "--strict", "--strict", "a.json"}, "--strict given twice"},
        {{"scene-table"}, "needs a SCENE"},
        {{"scene-table", "a", "b"}, "takes one SCENE"},
        {{"scene-table", "--markdown", "a"}, "unknown option '--markdown'"},
        // A second value would silently replace the first.
        {{"run", "--seed", "1", "--seed=2"}, "--seed given twice"},
        {{"run", "--store", "a", "--script", "s", "--store", "a"}, "--store given twice"},
        {{"run", "--quiet", "--quiet"}, "--quiet given twice"},
        {{"prefs", "--store", "a", "list", "--store=b"}, "--store given twice"},
        {{"prefs", "--store", "a", "list", "--json", "--json"}, "--json given twice"},
    };
    for (const Case& c : cases) {
        const testing::Invocation result = Invoke(c.args);
        // Calling back() on an empty vector is undefined, and the first case has no arguments.
        const std::string shown = c.args.empty() ? "(nothing)" : c.args.back();
        // 2 is the exit code for a wrong command line, whichever command it was meant for.
        EXPECT_EQ(result.code, 2) << shown;
        EXPECT_NE(result.err.find(c.errorFragment), std::string::npos) << shown << ": " << result.err;
        // One line saying what is wrong and where to read more, not the whole synopsis.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << shown << ": " << result.err;
        EXPECT_TRUE(result.err.starts_with("oilport: ")) << shown << ": " << result.err;
        // The hint must start on a line of its own. With exactly two line ends in the output, that
        // leaves one line for the message itself.
        EXPECT_TRUE(result.err.ends_with("\nsee oilport --help\n")) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
    }
}

TEST(AppCommandLine, HelpAndVersionPrintToStdoutAndSucceed) {
    // The first element spells out its type so that the list's element type can be deduced; the
    // braced second one is then converted to it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"run", "--help"}}) {
        const testing::Invocation result = Invoke(args);
        EXPECT_EQ(result.code, 0);
        // The synopsis of all commands is expected even from "run --help". Further down, "oilport
        // prefs:" with its colon must be missing there: that is the heading of the detailed
        // section, which a command's help leaves out for the others.
        EXPECT_NE(result.out.find("oilport prefs [--store FILE] set KEY int|float|text VALUE"),
                  std::string::npos);
    }
    // Each command's help gives every option's meaning and default, the default store resolved.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;
        // Text that must not appear; empty for the general help, which shows the sections of run,
        // prefs and check together.
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"--help"},
         {"oilport run:", "oilport prefs:", "oilport check [--strict] FILE...:",
          "here /home/u/.local/share/oilport"},
         {}},
        {{"run", "--help"},
         {"--seed N              seeds every random generator (default: 1)", "(default: 60)",
          "60 without one", "here /home/u/.local/share/oilport/prefs.sqlite3", "--progress", "--quiet"},
         {"oilport prefs:", "oilport check [--strict] FILE...:"}},
        {{"prefs", "--help"}, {"oilport prefs:", "list [--json]"}, {"oilport run:"}},
        {{"check", "--help"}, {"\"FILE: ok\""}, {"oilport run:", "oilport prefs:"}},
    };
    for (const Case& c : cases) {
        // A fixed environment makes the resolved default store predictable on any machine: /home/u
        // with the other two members empty gives /home/u/.local/share/oilport/prefs.sqlite3.
        const testing::Invocation result = Invoke(c.args, Environment{std::nullopt, "/home/u", std::nullopt});
        EXPECT_EQ(result.code, 0) << c.args[0];
        for (const std::string& part : c.shown)
            EXPECT_NE(result.out.find(part), std::string::npos) << c.args[0] << " lacks " << part;
        for (const std::string& part : c.left)
            EXPECT_EQ(result.out.find(part), std::string::npos) << c.args[0] << " shows " << part;
    }
    const testing::Invocation version = Invoke({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compares the whole output, so a script can rely on one line holding the name and the
    // version.
    EXPECT_EQ(version.out, std::string("oilport ") + OILPORT_VERSION + "\n");
}

}  // namespace
}  // namespace app
