/*
 * Turns the JSON text of a script into timed steps, or into a list of problems, never both.
 * LoadScriptFile reads and parses the text, ParseScript walks the top-level object, ParseStep
 * checks one entry and ParseAction converts the value of its action field. One Checker is passed
 * down through these calls, so a single pass reports the faults of several steps instead of
 * stopping at the first. Once anything has been reported, ParseScript drops the steps that did
 * parse.
 */
#include "app/script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "app/json_text.h"
#include "app/play_time.h"
#include "platform/core/text_file.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Each name needs its own branch in ParseAction, except quit, which takes whatever is left: a name
// added only here would be accepted with `true` as a QuitStep.
constexpr std::array<std::string_view, 9> kActions = {"joystick", "key",      "focus",  "pause", "place",
                                                      "click",    "rewarded", "reload", "quit"};
// Spells out the names of kActions for the messages. Nothing ties the two together, so they have
// to change together.
constexpr std::string_view kActionList =
    "joystick, key, focus, pause, place, click, rewarded, reload or quit";

bool IsAction(std::string_view field) {
    return std::find(kActions.begin(), kActions.end(), field) != kActions.end();
}

/// Collects the problems of one file, each under a JSON path.
class Checker {
public:
    explicit Checker(std::string_view fileName) : mFile(fileName) {}

    void Report(std::string path, std::string message) {
        mProblems.push_back(Problem{mFile, std::move(path), std::move(message)});
    }
    std::vector<Problem> TakeProblems() { return std::move(mProblems); }

private:
    std::string mFile;
    std::vector<Problem> mProblems;
};

// Integers pass as well as fractions; the string "1" and `true` do not. The range test is a
// negated <=, so NaN, for which the comparison is false, is refused along with 1e39.
std::optional<float> FiniteFloat(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // A double beyond the float range would narrow to undefined behaviour, not to infinity.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

// All or nothing: a wrong length or one unusable element refuses the whole array, so [1, 2, 3] is
// no joystick direction. Reporting is left to the caller, who knows the path.
template <size_t N>
std::optional<std::array<float, N>> FloatArray(const Json& value) {
    if (!value.is_array() || value.size() != N)
        return std::nullopt;
    std::array<float, N> numbers{};
    for (size_t i = 0; i < N; ++i) {
        const auto number = FiniteFloat(value[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

// Needs a `kind` that passed IsAction, because the last branch does not test the name. A refused
// value leaves exactly one problem in `checker`.
std::optional<StepAction> ParseAction(std::string_view kind, const Json& value, const std::string& path,
                                      Checker& checker) {
    const auto expected = [&](std::string_view what) {
        checker.Report(path, fmt::format("expected {}, got {}", what, DescribeJson(value)));
        return std::nullopt;
    };
    if (kind == "joystick") {
        const auto numbers = FloatArray<2>(value);
        if (!numbers)
            return expected("[x, y] with two finite numbers");
        return JoystickStep{{(*numbers)[0], (*numbers)[1]}};
    }
    if (kind == "key" || kind == "click") {
        const bool isKey = kind == "key";
        // The type test has to come first, as get_ref throws on a value that is not a string.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            return expected(isKey ? "a key name such as \"Space\""
                                  : "a scene path such as \"Canvas/Popup/Button\"");
        }
        if (isKey)
            return KeyStep{value.get<std::string>()};
        return ClickStep{value.get<std::string>()};
    }
    if (kind == "focus" || kind == "pause") {
        if (!value.is_boolean())
            return expected("true or false");
        if (kind == "focus")
            return FocusStep{value.get<bool>()};
        return PauseStep{value.get<bool>()};
    }
    if (kind == "place") {
        const auto numbers = FloatArray<3>(value);
        if (!numbers)
            return expected("[x, y, z] with three finite numbers");
        return PlaceStep{{(*numbers)[0], (*numbers)[1], (*numbers)[2]}};
    }
    if (kind == "rewarded") {
        const auto outcome = value.is_string()
                                 ? platform::ParseRewardedOutcome(value.get_ref<const std::string&>())
                                 : std::nullopt;
        if (!outcome)
            return expected("\"watched\", \"skipped\", \"failed\" or \"unavailable\"");
        return RewardedStep{*outcome};
    }
    if (kind == "reload") {
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
            return expected("a delay in seconds, a finite number of 0 or more");
        return ReloadStep{value.get<double>()};
    }
    // quit: only `true` means anything; `false` would read as a quit that does not quit.
    if (!value.is_boolean() || !value.get<bool>())
        return expected("true");
    return QuitStep{};
}

// Looks at every field before giving up, so a step with a bad `at` and an unknown field yields at
// least two problems.
std::optional<ScriptStep> ParseStep(const Json& step, const std::string& path, Checker& checker) {
    if (!step.is_object()) {
        checker.Report(path,
                       fmt::format("expected a step object {{\"at\": seconds, <action>: value}}, got {}",
                                   DescribeJson(step)));
        return std::nullopt;
    }
    bool good = true;
    std::optional<double> at;
    std::vector<std::string> actions;
    std::optional<StepAction> action;
    for (const auto& [field, value] : step.items()) {
        const std::string fieldPath = path + "/" + field;
        if (field == "at") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
                checker.Report(fieldPath, fmt::format("expected a finite number of seconds >= 0, got {}",
                                                      DescribeJson(value)));
                good = false;
            } else if (value.get<double>() > kMaxPlaySeconds) {
                // As --seconds: a time beyond any run would overflow the frame it is due at.
                checker.Report(fieldPath, fmt::format("expected at most {:g} seconds of play, got {}",
                                                      kMaxPlaySeconds, DescribeJson(value)));
                good = false;
            } else {
                at = value.get<double>();
            }
        } else if (IsAction(field)) {
            // Noted even if the value turns out bad, so that the step is not also reported as
            // having no action.
            actions.push_back(field);
            // A second action overwrites the first: {"key": "Space", "quit": true} leaves a
            // QuitStep here, but the count of two refuses the step below.
            action = ParseAction(field, value, fieldPath, checker);
            if (!action)
                good = false;
        } else {
            checker.Report(fieldPath,
                           fmt::format("unknown field; a step has \"at\" and one of {}", kActionList));
            good = false;
        }
    }
    // Asks for the field, not for `at`: a value that was refused above is not reported as missing
    // too.
    if (!step.contains("at")) {
        checker.Report(path, "missing \"at\" (the second of play when the step applies)");
        good = false;
    }
    if (actions.empty()) {
        checker.Report(path, fmt::format("no action; expected one of {}", kActionList));
        good = false;
    } else if (actions.size() > 1) {
        checker.Report(
            path, fmt::format("more than one action ({}); a step does one thing", fmt::join(actions, ", ")));
        good = false;
    }
    if (!good || !at || !action)
        return std::nullopt;
    return ScriptStep{*at, std::move(*action)};
}

}  // namespace

// Steps need not be sorted by time, so all are compared: times 5 and 2 give 5.
double Script::LastAt() const {
    double last = 0;
    for (const ScriptStep& step : steps)
        last = std::max(last, step.at);
    return last;
}

// Only the field's presence counts: {"steps": 3} passes here, though ParseScript refuses it.
bool LooksLikeScript(const nlohmann::ordered_json& document) {
    return document.is_object() && document.contains("steps");
}

ScriptParse ParseScript(const nlohmann::ordered_json& document, std::string_view fileName) {
    Checker checker(fileName);
    ScriptParse parse;
    if (!document.is_object()) {
        checker.Report(
            "", fmt::format("expected a script object {{\"steps\": [...]}}, got {}", DescribeJson(document)));
        parse.problems = checker.TakeProblems();
        return parse;
    }
    const Json* steps = nullptr;
    for (const auto& [field, value] : document.items()) {
        if (field == "steps") {
            steps = &value;
        } else {
            checker.Report("/" + field, "unknown field; a script has only \"steps\"");
        }
    }
    if (!steps) {
        checker.Report("", "missing \"steps\" (an array of steps)");
    } else if (!steps->is_array()) {
        checker.Report("/steps", fmt::format("expected an array of steps, got {}", DescribeJson(*steps)));
    } else {
        // Counts refused entries too, so "/steps/3" is the fourth entry of the file whatever came
        // before it.
        size_t index = 0;
        for (const Json& entry : *steps) {
            if (auto step = ParseStep(entry, fmt::format("/steps/{}", index), checker))
                parse.script.steps.push_back(std::move(*step));
            ++index;
        }
    }
    parse.problems = checker.TakeProblems();
    // One bad step among ten leaves none, so a caller cannot play part of a script by mistake.
    if (!parse.Ok())
        parse.script.steps.clear();
    return parse;
}

// An unreadable file or broken JSON gives a single problem with an empty path, as there is no
// document yet to point into.
ScriptParse LoadScriptFile(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::string error;
    const auto text = platform::ReadTextFile(path, error);
    if (!text)
        return ScriptParse{{}, {Problem{file, "", error}}};
    const JsonDocument document = ParseJson(*text);
    if (!document.value)
        return ScriptParse{{}, {Problem{file, "", document.error}}};
    return ParseScript(*document.value, file);
}

}  // namespace app
