/*
 * Feeds script text to the parser and checks what comes back: typed steps for good text, or
 * problems that carry a file name, a JSON path and a message. Text enters in two ways. One helper
 * parses the JSON first and hands the document on, the other writes a file and loads it, which
 * lets broken JSON be tested too. The last two tests go through whole program commands and check
 * exit codes, output and the files left on disk.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "app/check_command.h"
#include "app/json_text.h"
#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invoke;
using testing::TempDir;
using testing::WriteBytes;

// The text must be valid JSON: if not, the failure is recorded and an empty result returned, so
// the missing value is never dereferenced. "s.json" is just the name the problems will carry; no
// file is opened here.
ScriptParse ParseText(const std::string& text) {
    const JsonDocument document = ParseJson(text);
    EXPECT_TRUE(document.value) << text << ": " << document.error;
    return document.value ? ParseScript(*document.value, "s.json") : ScriptParse{};
}

/// Through a file, as the program reads scripts, so that text which is not JSON shows as a problem too.
ScriptParse LoadText(const std::string& text) {
    TempDir dir;
    WriteBytes(dir / "s.json", text);
    return LoadScriptFile(dir / "s.json");
}

TEST(AppScript, ReadsEveryKindOfStepInFileOrder) {
    const ScriptParse parse = ParseText(R"({"steps": [
        {"at": 0.0, "joystick": [0, 1]}, {"at": 3, "key": "Space"}, {"at": 4, "focus": false},
        {"at": 10, "pause": true}, {"at": 12, "place": [-18.3, 0, -87.1]},
        {"at": 13, "click": "Canvas/Popup/BuyButton"}, {"at": 14, "rewarded": "skipped"},
        {"at": 20, "quit": true}, {"at": 21, "reload": 2}]})");
    // The streamed part is evaluated only when the assertion fails, so problems[0] is not touched
    // after a good parse.
    ASSERT_TRUE(parse.Ok()) << parse.problems[0].Format();
    // An assertion that ends the test, because the lines below index up to steps[8].
    ASSERT_EQ(parse.script.steps.size(), 9u);
    // std::get throws when the variant holds another alternative, so each of these lines checks
    // the kind of the step as well as its value.
    EXPECT_EQ(std::get<JoystickStep>(parse.script.steps[0].action).direction, glm::vec2(0, 1));
    EXPECT_EQ(std::get<KeyStep>(parse.script.steps[1].action).key, "Space");
    EXPECT_FALSE(std::get<FocusStep>(parse.script.steps[2].action).hasFocus);
    EXPECT_TRUE(std::get<PauseStep>(parse.script.steps[3].action).paused);
    EXPECT_EQ(std::get<PlaceStep>(parse.script.steps[4].action).position, glm::vec3(-18.3f, 0, -87.1f));
    EXPECT_EQ(std::get<ClickStep>(parse.script.steps[5].action).path, "Canvas/Popup/BuyButton");
    EXPECT_EQ(std::get<RewardedStep>(parse.script.steps[6].action).outcome,
              platform::RewardedOutcome::Skipped);
    EXPECT_TRUE(std::holds_alternative<QuitStep>(parse.script.steps[7].action));
    // The script says 2, without a decimal point; an integer has to be accepted as a delay and
    // come out as 2.0.
    EXPECT_EQ(std::get<ReloadStep>(parse.script.steps[8].action).delay, 2.0);
    EXPECT_EQ(parse.script.LastAt(), 21.0);
}

// Each bad step is put at index 1 behind a good one, so every expected path begins with /steps/1.
// The path must match exactly, the message only has to contain the fragment.
TEST(AppScript, NamesTheStepAndWhatWasExpectedForEveryBadStep) {
    struct Case {
        std::string step;
        std::string path;
        std::string messageFragment;
    };
    // The path names the field when one field is wrong, and the step itself when the step as a
    // whole is: no action, no "at", two actions, or not an object. 1e39 is valid JSON and fits a
    // double, but it is beyond the largest float, about 3.4e38, so the position is refused.
    const Case cases[] = {
        {R"({"at": 1, "jump": true})", "/steps/1/jump", "unknown field"},
        {R"({"at": 1})", "/steps/1", "no action"},
        {R"({"key": "X"})", "/steps/1", "missing \"at\""},
        {R"({"at": -0.5, "key": "X"})", "/steps/1/at", "finite number of seconds >= 0, got -0.5"},
        {R"({"at": "soon", "key": "X"})", "/steps/1/at", "got \"soon\""},
        {R"({"at": 1, "key": "X", "focus": true})", "/steps/1", "more than one action (key, focus)"},
        {R"({"at": 1, "joystick": [1]})", "/steps/1/joystick",
         "[x, y] with two finite numbers, got an array of 1"},
        {R"({"at": 1, "joystick": [1, "up"]})", "/steps/1/joystick", "[x, y]"},
        {R"({"at": 1, "joystick": {"x": 1, "y": 0}})", "/steps/1/joystick", "got an object"},
        {R"({"at": 1, "place": [1, 2]})", "/steps/1/place", "[x, y, z]"},
        {R"({"at": 1, "place": [1, 2, 1e39]})", "/steps/1/place", "[x, y, z]"},
        {R"({"at": 1, "key": ""})", "/steps/1/key", "a key name"},
        {R"({"at": 1, "key": 32})", "/steps/1/key", "got 32"},
        {R"({"at": 1, "focus": "yes"})", "/steps/1/focus", "true or false"},
        {R"({"at": 1, "pause": 1})", "/steps/1/pause", "true or false"},
        {R"({"at": 1, "click": null})", "/steps/1/click", "a scene path"},
        {R"({"at": 1, "rewarded": "maybe"})", "/steps/1/rewarded", "\"watched\", \"skipped\", \"failed\" or"},
        {R"({"at": 1, "reload": -1})", "/steps/1/reload", "a delay in seconds"},
        {R"({"at": 1, "reload": null})", "/steps/1/reload", "a delay in seconds"},
        {R"({"at": 1, "reload": "now"})", "/steps/1/reload", "got \"now\""},
        {R"({"at": 1, "quit": false})", "/steps/1/quit", "expected true"},
        {R"([1, "key"])", "/steps/1", "expected a step object"},
    };
    for (const Case& c : cases) {
        // For the first case this builds {"steps": [{"at": 0, "key": "Space"}, {"at": 1, "jump":
        // true}]}.
        const ScriptParse parse = ParseText(R"({"steps": [{"at": 0, "key": "Space"}, )" + c.step + "]}");
        ASSERT_FALSE(parse.Ok()) << c.step;
        // One bad step empties the whole script: the good step at index 0 must not survive, so a
        // caller cannot play half a script.
        EXPECT_TRUE(parse.script.steps.empty()) << c.step;
        const Problem& problem = parse.problems[0];
        EXPECT_EQ(problem.file, "s.json");
        EXPECT_EQ(problem.jsonPath, c.path) << c.step;
        EXPECT_NE(problem.message.find(c.messageFragment), std::string::npos)
            << c.step << ": " << problem.message;
    }
}

// These go through LoadText because 1e999 overflows even a double and fails while the JSON is
// being read, which ParseText would count as a mistake in the test. An empty path stands for the
// document as a whole, as with the bare array of steps.
TEST(AppScript, RefusesAFileThatIsNoScriptAtAll) {
    struct Case {
        std::string text;
        std::string path;
        std::string messageFragment;
    };
    const Case cases[] = {
        {R"({"steps": {"at": 1}})", "/steps", "expected an array of steps"},
        {R"({"steps": [], "speed": 2})", "/speed", "a script has only \"steps\""},
        {R"([{"at": 1, "quit": true}])", "", "expected a script object"},
        {R"({"steps": [{"at": 1e999, "quit": true}]})", "", "number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        const ScriptParse parse = LoadText(c.text);
        ASSERT_EQ(parse.problems.size(), 1u) << c.text;
        EXPECT_EQ(parse.problems[0].jsonPath, c.path) << c.text;
        EXPECT_NE(parse.problems[0].message.find(c.messageFragment), std::string::npos)
            << parse.problems[0].message;
    }
}

TEST(AppScript, RunWithABadScriptExitsThreeNamingTheStepAndLeavesNoStoreBehind) {
    TempDir dir;
    // Steps count from 0, so the bad "rewarded" is /steps/3; the three before it are valid, the
    // centred joystick [0, 0] included.
    WriteBytes(dir / "bad.json", R"({"steps": [{"at": 0, "key": "Space"}, {"at": 1, "key": "X"},
        {"at": 2, "joystick": [0, 0]}, {"at": 3, "rewarded": "later"}]})");
    const testing::Invocation result =
        Invoke({"run", "--store", (dir / "prefs.sqlite3").string(), "--script", (dir / "bad.json").string()});
    EXPECT_EQ(result.code, 3);
    EXPECT_NE(result.err.find((dir / "bad.json").string() + ": /steps/3/rewarded: expected"),
              std::string::npos)
        << result.err;
    // A script that is refused must not cost the user a new, empty store at the path given.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3"));
}

TEST(AppScript, CheckListsEveryProblemOfEveryFile) {
    TempDir dir;
    WriteBytes(dir / "good.json", R"({"steps": [{"at": 0, "quit": true}]})");
    // Two faults in two steps, to show that checking goes on after the first. The second step has
    // a valid key too, so "fly" is its only problem.
    WriteBytes(dir / "two.json", R"({"steps": [{"at": -1, "quit": true}, {"at": 1, "fly": 2, "key": "X"}]})");
    WriteBytes(dir / "broken.json", R"({"steps": [)");
    // Properly closed brackets, 100000 deep: the nesting limit has to stop the reader, not a
    // syntax error or an exhausted call stack.
    WriteBytes(dir / "deep.json", std::string(100000, '[') + std::string(100000, ']'));
    // The outermost array has the empty path and is level 1, and each "/0" goes one array deeper.
    // 256 of them therefore name the array at level 257, the first one past the limit.
    std::string deepPath;
    // A file that is neither kind is read as a scene would be, with the scene's limit.
    for (int level = 0; level < 256; ++level) deepPath += "/0";
    const testing::Invocation result = Invoke({"check", (dir / "good.json").string(),
                                               (dir / "two.json").string(), (dir / "broken.json").string(),
                                               (dir / "deep.json").string(), (dir / "absent.json").string()});
    EXPECT_EQ(result.code, 3);
    const std::string two = (dir / "two.json").string();
    // Files are reported in argument order, and each problem line repeats its file's name, hence
    // `two` twice. The text of broken.json is 11 characters long, so its end is met at column 12,
    // where element 0 of "steps" should have begun.
    EXPECT_EQ(result.out,
              (dir / "good.json").string() + ": ok\n" + two +
                  ": /steps/0/at: expected a finite number of seconds >= 0, got -1\n" + two +
                  ": /steps/1/fly: unknown field; a step has \"at\" and one of joystick, key, focus, pause, "
                  "place, click, rewarded, reload or quit\n" +
                  (dir / "broken.json").string() +
                  ": at /steps/0: not valid JSON at line 1, column 12: syntax error while parsing value - "
                  "unexpected end "
                  "of input; expected '[', '{', or a literal\n" +
                  (dir / "deep.json").string() + ": at " + deepPath +
                  ": arrays and objects are nested deeper than 256 levels\n" + (dir / "absent.json").string() +
                  ": no such file\n");
    const testing::Invocation good = Invoke({"check", (dir / "good.json").string()});
    EXPECT_EQ(good.code, 0);
    EXPECT_EQ(good.out, (dir / "good.json").string() + ": ok\n");
    EXPECT_EQ(good.err, "");
}

}  // namespace
}  // namespace app
