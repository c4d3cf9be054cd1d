/*
 * Turns the argument list into the options of one command, a request for help or the version, or a
 * usage error, and builds the usage and help texts. ParseCommandLine chooses a parser by the first
 * argument. The parsers whose options take values walk the rest through an ArgReader, while check
 * and scene-table use a plain loop. Parsing stops at the first error, which is handed back as a
 * message; nothing is printed here. Options that were not given keep the defaults of their struct,
 * and rules that join several arguments are tested after the loop, since arguments may come in
 * varying order.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "app/json_text.h"
#include "app/play_time.h"
#include "platform/core/date_time.h"

namespace app {

namespace {

// The error message quotes this bound, but the help of run spells out 1 to 1000 by hand, so the
// two must change together.
constexpr int kMaxFps = 1000;
// Bounds the width and the height alike, each on its own.
constexpr int kMaxWindowPixels = 16384;

/// Reads the arguments of one command in order; options may be written "--name value" or "--name=value".
class ArgReader {
public:
    // Keeps a reference and no copy, so the argument list must outlive the reader and stay
    // unchanged while it is in use.
    explicit ArgReader(const std::vector<std::string>& args) : mArgs(args) {}

    bool Done() const { return mNext >= mArgs.size(); }
    // Must be called only while Done() is false, since the index is not checked. The returned
    // reference points into the argument list and stays valid after further calls.
    const std::string& Next() { return mArgs[mNext++]; }
    /// The value of option `name`: the text after "=", else the next argument.
    std::optional<std::string> Value(const std::string& name, const std::optional<std::string>& inlineValue,
                                     std::string& error) {
        // An inline value is taken as it stands, even with leading dashes: "--scene=--quiet" does
        // name a scene "--quiet". "--scene=" has an inline value that is empty, which is an error
        // and does not fall through to the next argument.
        if (inlineValue) {
            if (inlineValue->empty())
                error = fmt::format("{} needs a value", name);
            return inlineValue->empty() ? std::nullopt : inlineValue;
        }
        // "--scene --quiet" is a forgotten value, not a scene called "--quiet".
        if (Done() || mArgs[mNext].starts_with("--")) {
            error = fmt::format("{} needs a value", name);
            return std::nullopt;
        }
        // A value with a single dash gets this far, so "--seconds -1" is refused by the range
        // check with a fitting message and not as a forgotten value.
        return Next();
    }

private:
    const std::vector<std::string>& mArgs;
    // Starts at 1 because args[0] is the name of the command, which ParseCommandLine has read
    // already.
    size_t mNext = 1;
};

/// "--name=value" → ("--name", "value"); "--name" → ("--name", none).
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& arg) {
    // Only the first "=" splits, so "--store=a=b" gives "--store" and "a=b", and a path may
    // contain the sign.
    const size_t equals = arg.find('=');
    if (equals == std::string::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// Reads a whole number that must fill the entire text. from_chars stops at the first character it
// cannot use, so "12x" leaves the pointer short of the end and gives none. Leading spaces and a
// plus sign are refused too, a minus is taken for signed types only, and a number too large for
// the type sets the error code.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Follows the same rules as ParseWhole for decimal numbers. from_chars also reads "inf" and "nan",
// which the finite test turns away, so callers can compare the result with a range without
// thinking of NaN. It does not depend on the locale: the decimal sign is a point.
template <class Real>
std::optional<Real> ParseReal(std::string_view text) {
    Real value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The match is exact, so "Frame" gives none; the caller words the error.
std::optional<StoreSync> ParseStoreSync(std::string_view text) {
    if (text == "frame")
        return StoreSync::Frame;
    if (text == "second")
        return StoreSync::Second;
    if (text == "end")
        return StoreSync::End;
    return std::nullopt;
}

// A result whose first field is empty marks a failure, and the message then says why.
ParsedCommandLine Failure(std::string error) {
    return ParsedCommandLine{std::nullopt, std::move(error)};
}

using PathOption = std::pair<std::string_view, std::optional<std::filesystem::path>*>;

/// The field of the path option called `name`; null when `name` is none of them.
std::optional<std::filesystem::path>* PathTargetOf(const std::vector<PathOption>& options,
                                                   std::string_view name) {
    // The targets point into the options of the calling parser, so a table is good only while that
    // struct is in scope.
    for (const auto& [optionName, target] : options) {
        if (name == optionName)
            return target;
    }
    return nullptr;
}

/// A --seed value; none, with the usage error, when it is no whole number in range.
std::optional<uint64_t> SeedValue(const std::string& value, std::string& error) {
    // "-1" is refused and does not wrap round to a huge number, because from_chars takes no minus
    // for an unsigned type.
    const auto seed = ParseWhole<uint64_t>(value);
    if (!seed) {
        error = fmt::format("--seed expects a whole number from 0 to {}, got '{}'",
                            std::numeric_limits<uint64_t>::max(), value);
    }
    return seed;
}

/// A value of seconds of play for option `name`; none, with the usage error, when out of range.
std::optional<double> PlaySecondsValue(std::string_view name, const std::string& value, std::string& error) {
    const auto seconds = ParseReal<double>(value);
    // The test for none comes first and guards the dereferences after it. Both ends of the range
    // are accepted.
    if (!seconds || *seconds < 0 || *seconds > kMaxPlaySeconds) {
        error =
            fmt::format("{} expects seconds of play from 0 to {:g}, got '{}'", name, kMaxPlaySeconds, value);
        return std::nullopt;
    }
    return seconds;
}

// Parses the options of run. Each argument is tested in a fixed order: help, switches, whether the
// name is known, whether it was given before, and only then its value. An unknown option without a
// value is therefore reported as unknown, not as lacking a value.
ParsedCommandLine ParseRun(const std::vector<std::string>& args) {
    RunOptions options;
    ArgReader reader(args);
    std::string error;
    // A second value would silently win over the first; a script that builds its command line wrongly
    // should hear about it.
    std::set<std::string> seen;
    // Maps each option that stores a plain path to its field. A new one needs a line here and no
    // branch further down.
    const std::vector<PathOption> pathOptions = {
        {"--store", &options.store},
        {"--script", &options.script},
        {"--remote-config", &options.remoteConfig},
        {"--events", &options.events},
        {"--log", &options.log},
        {"--report", &options.report},
    };
    while (!reader.Done()) {
        const std::string& arg = reader.Next();
        if (!arg.starts_with("--"))
            return Failure(fmt::format("run takes no argument '{}'", arg));
        auto [name, inlineValue] = SplitOption(arg);
        // Help ends the parsing at once, so what follows is not looked at; an error in an earlier
        // argument has already been returned by then.
        if (name == "--help")
            return ParsedCommandLine{HelpRequest{"run"}, {}};
        if (name == "--progress" || name == "--quiet" || name == "--ads-debug") {
            // "--quiet=no" is refused, as it would otherwise switch on the very thing it seems to
            // switch off.
            if (inlineValue)
                return Failure(fmt::format("{} takes no value", name));
            // insert reports false when the name is in the set already, which also catches a
            // repeat that says the same thing.
            if (!seen.insert(name).second)
                return Failure(fmt::format("{} given twice", name));
            (name == "--progress" ? options.progress
             : name == "--quiet"  ? options.quiet
                                  : options.adsDebug) = true;
            continue;
        }
        std::optional<std::filesystem::path>* pathTarget = PathTargetOf(pathOptions, name);
        // Every name listed here needs its own branch below, except --seed, which the final else
        // handles. An option added here without a branch would have its value read as a seed.
        const bool known = pathTarget || name == "--scene" || name == "--seconds" || name == "--fps" ||
                           name == "--seed" || name == "--date" || name == "--store-sync";
        if (!known)
            return Failure(fmt::format("unknown option '{}' for run", name));
        if (!seen.insert(name).second)
            return Failure(fmt::format("{} given twice", name));
        // Consumes the next argument when there was no inline value, so the loop goes on behind
        // the value.
        const auto value = reader.Value(name, inlineValue, error);
        if (!value)
            return Failure(error);

        if (pathTarget) {
            *pathTarget = *value;
        } else if (name == "--scene") {
            options.scene = *value;
        } else if (name == "--seconds") {
            const auto seconds = PlaySecondsValue(name, *value, error);
            if (!seconds)
                return Failure(error);
            options.seconds = *seconds;
        } else if (name == "--fps") {
            const auto fps = ParseWhole<int>(*value);
            // A rate such as 59.94 is refused as well: ParseWhole stops at the point and gives
            // none.
            if (!fps || *fps < 1 || *fps > kMaxFps) {
                return Failure(fmt::format("--fps expects whole frames per second from 1 to {}, got '{}'",
                                           kMaxFps, *value));
            }
            options.fps = *fps;
        } else if (name == "--date") {
            const auto date = platform::ParseDateOrDateTime(*value);
            if (!date) {
                return Failure(fmt::format(
                    "--date expects a date YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS from 1970 on, got '{}'",
                    *value));
            }
            options.date = *date;
        } else if (name == "--store-sync") {
            const auto sync = ParseStoreSync(*value);
            if (!sync)
                return Failure(fmt::format("--store-sync expects frame, second or end, got '{}'", *value));
            options.storeSync = *sync;
        } else {
            // Reached for --seed alone, the one known name that no branch above has taken.
            const auto seed = SeedValue(*value, error);
            if (!seed)
                return Failure(error);
            options.seed = *seed;
        }
    }
    return ParsedCommandLine{std::move(options), {}};
}

// The kind decides the type of the stored value: the text 5 becomes a 32-bit integer as int, a
// float as float and stays a string as text. Every return of none leaves a message in error, which
// ParsePrefs passes on as the usage error.
std::optional<platform::PrefValue> ParsePrefValue(std::string_view kind, const std::string& text,
                                                  std::string& error) {
    if (kind == "int") {
        // Parsed directly as 32 bits, so 2147483648 fails here and is not cut down to fit.
        if (const auto value = ParseWhole<int32_t>(text))
            return *value;
        error = fmt::format("VALUE '{}' is not an int (a whole number from {} to {})", text,
                            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        return std::nullopt;
    }
    if (kind == "float") {
        // Parsed directly as float, so a number beyond its range, such as 1e39, is refused and
        // does not become infinity.
        if (const auto value = ParseReal<float>(text))
            return *value;
        error = fmt::format("VALUE '{}' is not a float (a finite decimal number such as 2.5 or -1e3)", text);
        return std::nullopt;
    }
    if (kind == "text") {
        // The store holds UTF-8 text, and `list --json` must print what it holds as valid JSON.
        if (!IsUtf8(text)) {
            error = "VALUE is not valid UTF-8 text";
            return std::nullopt;
        }
        return text;
    }
    error = fmt::format("the kind of a value is int, float or text, not '{}'", kind);
    return std::nullopt;
}

// Parses the options and the action of prefs. The loop only sorts arguments into options and
// operands; the action and its operands are judged after it. Options may therefore stand before,
// between or after the operands, as in "get KEY --store FILE".
ParsedCommandLine ParsePrefs(const std::vector<std::string>& args) {
    PrefsOptions options;
    ArgReader reader(args);
    std::string error;
    std::set<std::string> seen;
    std::vector<std::string> operands;
    // Set by a bare "--", after which each argument is an operand whatever it starts with: "set
    // KEY text -- --x" stores the text "--x".
    bool optionsEnded = false;
    while (!reader.Done()) {
        const std::string& arg = reader.Next();
        // Only a double dash makes an option, so a negative number needs no "--" before it: "set
        // KEY int -5" works as written.
        if (optionsEnded || !arg.starts_with("--")) {
            operands.push_back(arg);
            continue;
        }
        auto [name, inlineValue] = SplitOption(arg);
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--help") {
            return ParsedCommandLine{HelpRequest{"prefs"}, {}};
        } else if ((name == "--json" && !inlineValue) || name == "--store") {
            if (!seen.insert(name).second)
                return Failure(fmt::format("{} given twice", name));
            // The switch is done here and must skip the code below, which would take the next
            // argument as a value and store it as the path.
            if (name == "--json") {
                options.json = true;
                continue;
            }
            const auto value = reader.Value(name, inlineValue, error);
            if (!value)
                return Failure(error);
            options.store = *value;
        } else {
            // "--json" with an inline value also ends here, since the branch above accepts it only
            // without one. The message shows the argument as it was typed.
            return Failure(fmt::format("unknown option '{}' for prefs", arg));
        }
    }
    if (operands.empty())
        return Failure("prefs needs an action: get, set, delete, list or clear");

    // What one action expects: the number of operands after its name, and the form quoted when
    // that number is wrong.
    struct ActionShape {
        std::string_view name;
        PrefsAction action;
        size_t operands;
        std::string_view form;
    };
    // The checks below read counts and forms from this table, so a new action starts with a row
    // here. The count must match the operands that the code after the checks reads by index.
    static constexpr ActionShape kShapes[] = {
        {"get", PrefsAction::Get, 1, "get KEY"},
        {"set", PrefsAction::Set, 3, "set KEY int|float|text VALUE"},
        {"delete", PrefsAction::Delete, 1, "delete KEY"},
        {"list", PrefsAction::List, 0, "list [--json]"},
        {"clear", PrefsAction::Clear, 0, "clear"},
    };
    const ActionShape* shape = nullptr;
    for (const ActionShape& candidate : kShapes) {
        if (operands[0] == candidate.name)
            shape = &candidate;
    }
    if (!shape)
        return Failure(fmt::format("unknown prefs action '{}'", operands[0]));
    // The first operand is the action itself, hence the minus one. "prefs set KEY int" has three
    // operands, so 2 is compared with 3 and the message says it got 2 arguments; a size of 2 means
    // one argument and gets the singular.
    if (operands.size() - 1 != shape->operands) {
        return Failure(fmt::format("prefs {} takes {} (got {} argument{})", shape->name, shape->form,
                                   operands.size() - 1, operands.size() == 2 ? "" : "s"));
    }
    // Can be tested only now, because --json may have come before the action.
    if (options.json && shape->action != PrefsAction::List)
        return Failure("--json goes with prefs list only");
    options.action = shape->action;
    // The count has been checked, so an action that takes operands has its key at index 1. List
    // and clear leave the key as it was.
    if (shape->operands > 0) {
        options.key = operands[1];
        if (options.key.empty())
            return Failure("KEY must not be empty");
        if (!IsUtf8(options.key))
            return Failure("KEY is not valid UTF-8 text");
    }
    // Set takes exactly three operands, so the kind at index 2 and the value at index 3 are there.
    if (shape->action == PrefsAction::Set) {
        const auto value = ParsePrefValue(operands[2], operands[3], error);
        if (!value)
            return Failure(error);
        options.value = *value;
    }
    return ParsedCommandLine{std::move(options), {}};
}

// Parses the arguments of check. Arguments are compared whole, as no option here takes a value, so
// "--strict=yes" is an unknown option. A bare "--" ends the options, which lets a file whose name
// starts with two dashes be given.
ParsedCommandLine ParseCheck(const std::vector<std::string>& args) {
    CheckOptions options;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            return ParsedCommandLine{HelpRequest{"check"}, {}};
        } else if (!optionsEnded && arg == "--strict") {
            // The field itself remembers that the option was given, so no set of seen names is
            // needed.
            if (options.strict)
                return Failure("--strict given twice");
            options.strict = true;
        } else if (!optionsEnded && arg.starts_with("--")) {
            return Failure(fmt::format("unknown option '{}' for check", arg));
        } else {
            // Files keep the order of the command line, and one that is named twice stays in the
            // list twice.
            options.files.emplace_back(arg);
        }
    }
    if (options.files.empty())
        return Failure("check needs at least one FILE");
    return ParsedCommandLine{std::move(options), {}};
}

// Parses the one argument of scene-table. A bare "--" has no special meaning here and is refused
// as an unknown option; a file whose name starts with two dashes can be given as "./--name".
ParsedCommandLine ParseSceneTable(const std::vector<std::string>& args) {
    SceneTableOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help")
            return ParsedCommandLine{HelpRequest{"scene-table"}, {}};
        if (arg.starts_with("--"))
            return Failure(fmt::format("unknown option '{}' for scene-table", arg));
        // An empty field stands for no scene so far, so an empty argument counts as none and ends
        // in the message after the loop.
        if (!options.scene.empty())
            return Failure("scene-table takes one SCENE");
        options.scene = arg;
    }
    if (options.scene.empty())
        return Failure("scene-table needs a SCENE (a name in assets/scenes or a file)");
    return ParsedCommandLine{std::move(options), {}};
}

// Parses the options of play. Apart from help, each option takes a value, so there is no step for
// switches and one list of names decides what is known.
ParsedCommandLine ParsePlay(const std::vector<std::string>& args) {
    PlayOptions options;
    ArgReader reader(args);
    std::string error;
    std::set<std::string> seen;
    while (!reader.Done()) {
        const std::string& arg = reader.Next();
        if (!arg.starts_with("--"))
            return Failure(fmt::format("play takes no argument '{}'", arg));
        auto [name, inlineValue] = SplitOption(arg);
        if (name == "--help")
            return ParsedCommandLine{HelpRequest{"play"}, {}};
        // The final else below serves --exit-after and --screenshot-at. A name added here without
        // a branch of its own would be read as seconds and stored as the time of the screenshot.
        static constexpr std::string_view kKnown[] = {
            "--scene",  "--store",         "--script",     "--seed",       "--width",
            "--height", "--screenshot-at", "--screenshot", "--exit-after", "--events"};
        if (std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown))
            return Failure(fmt::format("unknown option '{}' for play", name));
        if (!seen.insert(name).second)
            return Failure(fmt::format("{} given twice", name));
        const auto value = reader.Value(name, inlineValue, error);
        if (!value)
            return Failure(error);
        if (name == "--scene") {
            options.scene = *value;
        } else if (name == "--store") {
            options.store = *value;
        } else if (name == "--script") {
            options.script = *value;
        } else if (name == "--screenshot") {
            options.screenshot = *value;
        } else if (name == "--events") {
            options.events = *value;
        } else if (name == "--seed") {
            const auto seed = SeedValue(*value, error);
            if (!seed)
                return Failure(error);
            options.seed = *seed;
        } else if (name == "--width" || name == "--height") {
            const auto pixels = ParseWhole<int>(*value);
            // One check serves both sides, and the message names the option that was wrong.
            if (!pixels || *pixels < 1 || *pixels > kMaxWindowPixels) {
                return Failure(fmt::format("{} expects whole pixels from 1 to {}, got '{}'", name,
                                           kMaxWindowPixels, *value));
            }
            (name == "--width" ? options.width : options.height) = *pixels;
        } else {
            // PlaySecondsValue gets the name of the option, so its message fits whichever of the
            // two times was given.
            const auto parsed = PlaySecondsValue(name, *value, error);
            if (!parsed)
                return Failure(error);
            (name == "--exit-after" ? options.exitAfter : options.screenshotAt) = *parsed;
        }
    }
    // True when exactly one of the two was given, whichever it is. It waits for the end of the
    // loop because they may come in either order.
    if (options.screenshotAt.has_value() != options.screenshot.has_value())
        return Failure("--screenshot-at T and --screenshot FILE go together");
    // Equal times pass: a screenshot at 5 with an exit after 5 is accepted, while 6 with 5 is
    // refused. Without --exit-after there is no limit to compare with.
    if (options.screenshotAt && options.exitAfter && *options.screenshotAt > *options.exitAfter) {
        return Failure(
            fmt::format("--screenshot-at {:g} is after --exit-after {:g}: the window would close first",
                        *options.screenshotAt, *options.exitAfter));
    }
    return ParsedCommandLine{std::move(options), {}};
}

// Puts the words and the number on one scale, so later code deals with a single chance: "never" is
// 0, "always" is 1, and "0.25" means one video in four on average. Both ends may also be written
// as numbers. None means that the text is neither a known word nor in range.
std::optional<double> ParseAdsPolicy(std::string_view text) {
    if (text == "never")
        return 0.0;
    if (text == "always")
        return 1.0;
    const auto chance = ParseReal<double>(text);
    if (!chance || *chance < 0 || *chance > 1)
        return std::nullopt;
    return *chance;
}

// Parses the options of autoplay in the same order of tests as ParseRun, with its own table of
// paths.
ParsedCommandLine ParseAutoplay(const std::vector<std::string>& args) {
    AutoplayOptions options;
    ArgReader reader(args);
    std::string error;
    std::set<std::string> seen;
    const std::vector<PathOption> pathOptions = {
        {"--store", &options.store}, {"--report", &options.report}, {"--plot", &options.plot},
        {"--map", &options.map},     {"--events", &options.events}, {"--log", &options.log},
    };
    while (!reader.Done()) {
        const std::string& arg = reader.Next();
        if (!arg.starts_with("--"))
            return Failure(fmt::format("autoplay takes no argument '{}'", arg));
        auto [name, inlineValue] = SplitOption(arg);
        if (name == "--help")
            return ParsedCommandLine{HelpRequest{"autoplay"}, {}};
        if (name == "--progress" || name == "--quiet") {
            // A switch with a value is refused before it is marked as seen, so the message speaks
            // of the value and not of a repeat.
            if (inlineValue)
                return Failure(fmt::format("{} takes no value", name));
            if (!seen.insert(name).second)
                return Failure(fmt::format("{} given twice", name));
            (name == "--progress" ? options.progress : options.quiet) = true;
            continue;
        }
        std::optional<std::filesystem::path>* pathTarget = PathTargetOf(pathOptions, name);
        // As in ParseRun, the final else belongs to --seed, so a name added here needs a branch
        // before it.
        const bool known =
            pathTarget || name == "--scene" || name == "--seconds" || name == "--seed" || name == "--ads";
        if (!known)
            return Failure(fmt::format("unknown option '{}' for autoplay", name));
        if (!seen.insert(name).second)
            return Failure(fmt::format("{} given twice", name));
        const auto value = reader.Value(name, inlineValue, error);
        if (!value)
            return Failure(error);
        if (pathTarget) {
            *pathTarget = *value;
        } else if (name == "--scene") {
            options.scene = *value;
        } else if (name == "--seconds") {
            const auto seconds = PlaySecondsValue(name, *value, error);
            if (!seconds)
                return Failure(error);
            options.seconds = *seconds;
        } else if (name == "--ads") {
            const auto chance = ParseAdsPolicy(*value);
            if (!chance) {
                return Failure(fmt::format(
                    "--ads expects never, always or a probability from 0 to 1, got '{}'", *value));
            }
            options.adsWatched = *chance;
        } else {
            const auto seed = SeedValue(*value, error);
            if (!seed)
                return Failure(error);
            options.seed = *seed;
        }
    }
    return ParsedCommandLine{std::move(options), {}};
}

}  // namespace

// Expects the arguments without the program's name, so the command is at index 0. Each parser gets
// the whole list and skips that first entry itself.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    if (args.empty())
        return Failure("no command given");
    const std::string& command = args[0];
    // These words count only in first place, and what follows them is ignored: "help run" gives
    // the same request as "help". The request carries no command here, while the parsers fill in
    // their own name.
    if (command == "--help" || command == "-h" || command == "help")
        return ParsedCommandLine{HelpRequest{}, {}};
    if (command == "--version")
        return ParsedCommandLine{VersionRequest{}, {}};
    if (command == "run")
        return ParseRun(args);
    if (command == "prefs")
        return ParsePrefs(args);
    if (command == "check")
        return ParseCheck(args);
    if (command == "scene-table")
        return ParseSceneTable(args);
    if (command == "play")
        return ParsePlay(args);
    if (command == "autoplay")
        return ParseAutoplay(args);
    return Failure(fmt::format("unknown command '{}'", command));
}

// Written by hand and not derived from the parsers, so a changed option must be changed here as
// well. Adjacent literals join into one string, so each line needs its own newline.
std::string UsageText() {
    return "usage: oilport run   [--scene NAME|FILE] [--store FILE] [--script FILE] [--seconds S] [--fps N]\n"
           "                     [--seed N] [--date D] [--remote-config FILE] [--events FILE] [--log FILE]\n"
           "                     [--report FILE] [--progress] [--quiet] [--ads-debug]\n"
           "                     [--store-sync frame|second|end]\n"
           "       oilport prefs [--store FILE] get KEY\n"
           "       oilport prefs [--store FILE] set KEY int|float|text VALUE\n"
           "       oilport prefs [--store FILE] delete KEY\n"
           "       oilport prefs [--store FILE] list [--json]\n"
           "       oilport prefs [--store FILE] clear\n"
           "       oilport check [--strict] FILE...\n"
           "       oilport scene-table SCENE\n"
           "       oilport play  [--scene NAME|FILE] [--store FILE] [--script FILE] [--seed N]\n"
           "                     [--width W --height H] [--screenshot-at T --screenshot FILE]\n"
           "                     [--exit-after T] [--events FILE]\n"
           "       oilport autoplay [--scene NAME|FILE] [--store FILE] [--seed N] [--seconds S]\n"
           "                     [--report FILE] [--plot FILE] [--map FILE] [--events FILE]\n"
           "                     [--log FILE] [--ads never|always|P] [--progress] [--quiet]\n"
           "       oilport --help | --version      (also: oilport run --help, prefs --help, check --help,\n"
           "                                        scene-table --help, play --help, autoplay --help)\n"
           "exit codes: 0 success, 1 prefs get of a missing key, 2 usage error, 3 bad data\n"
           "            (autoplay: 0 took off, 1 stalled or reached --seconds)\n";
}

// Builds the usage, then the section of the named command, or every section when the command is
// empty, then the closing line. A command that matches no section gets the usage and the closing
// line alone. The text is returned, and printing it is left to the caller.
std::string HelpText(std::string_view command, const std::optional<std::filesystem::path>& defaultStore) {
    // Starts a new line at the column where the descriptions of the options begin, so the long
    // default wraps in line with them.
    constexpr std::string_view kIndent = "\n                        ";
    // The inner format runs first and adds the actual path after the general rule; without a
    // default store it adds nothing.
    const std::string store = fmt::format(
        "the user's store,{}$XDG_DATA_HOME/oilport/prefs.sqlite3, else "
        "~/.local/share/oilport/prefs.sqlite3{}",
        kIndent, defaultStore ? fmt::format(";{}here {}", kIndent, defaultStore->string()) : "");
    // The texts for run, prefs and play pass through fmt::format to take in the store's default,
    // so a literal brace in them would have to be doubled.
    const std::string run = fmt::format(
        "\noilport run: plays a scene headless on the virtual clock, then leaves as a player would and "
        "prints a\n"
        "summary (sites built, money, counters).\n"
        "  --scene NAME|FILE     a scene of assets/scenes by name, or a scene file (default: default)\n"
        "  --store FILE          the preferences store, created if missing (default: {})\n"
        "  --script FILE         scripted input, a JSON file of timed steps (default: none)\n"
        "  --seconds S           seconds of play (default: until the script's last step, 60 without one)\n"
        "  --fps N               frames per second of play, 1 to 1000 (default: 60)\n"
        "  --seed N              seeds every random generator (default: 1)\n"
        "  --date D              the wall clock at the start, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, read as\n"
        "                        the game's local time (default: 2026-01-01T00:00:00)\n"
        "  --remote-config FILE  remote values, a JSON object (default: none; the game's own values)\n"
        "  --events FILE         writes every event sent to an outside service, one JSON line each\n"
        "  --log FILE            writes every log line (default: warnings and errors to stderr)\n"
        "  --report FILE         writes a JSON summary: frames, seconds, money, counters\n"
        "  --progress            prints a progress line to stderr about once a second\n"
        "  --quiet               prints no summary\n"
        "  --ads-debug           writes the ad manager's decision lines to the log\n"
        "  --store-sync WHEN     when writes reach the store's file (the events and the final store are the\n"
        "                        same in every mode): frame, at the end of every frame as the game does (a\n"
        "                        kill loses at most the frame in progress); second, once per second of play\n"
        "                        (a kill loses at most the last second); end, once when the run ends (a\n"
        "                        kill loses the whole run). For long runs: second or end (default: frame)\n",
        store);
    const std::string prefs = fmt::format(
        "\noilport prefs: reads and edits a store by hand.\n"
        "  --store FILE          the store (default: {})\n"
        "  get KEY               prints the value; exit 1 when the key is missing\n"
        "  set KEY KIND VALUE    stores an int (32 bits), a float or text\n"
        "  delete KEY            removes the key\n"
        "  list [--json]         prints key, kind and value per line, or one JSON object\n"
        "  clear                 removes every key\n",
        store);
    const std::string check =
        "\noilport check [--strict] FILE...: validates scene and script files; prints \"FILE: ok\" or every\n"
        "problem, and exits 3 if any file has one. Scene rules a small scene may break on purpose (a pad\n"
        "that is not permanent) are printed as \"warning: ...\" and do not fail the check.\n"
        "  --strict              warnings count as problems (default: off)\n";
    const std::string sceneTable =
        "\noilport scene-table SCENE: prints a Markdown table of every construction site of a scene (a name\n"
        "in assets/scenes or a file), those inside buildings not yet built included: where the site and its\n"
        "pad stand, its price and what it waits for. Plays the scene's first frame on a throwaway store.\n";
    const std::string play = fmt::format(
        "\noilport play: plays a scene in a desktop window, over the same frames and store writes as run\n"
        "(WASD, the arrows or a drag on the lower half steer; Escape leaves as a player would).\n"
        "  --scene NAME|FILE     as for run (default: default)\n"
        "  --store FILE          as for run (default: {})\n"
        "  --script FILE         scripted input, played as run plays it (default: none)\n"
        "  --seed N              seeds every random generator (default: 1)\n"
        "  --width W --height H  the window's size in pixels (default: 1280 x 720)\n"
        "  --screenshot-at T     with --screenshot FILE: writes the frame reaching T s of play as a PNG\n"
        "  --exit-after T        closes the window after T s of play (default: when the player does)\n"
        "  --events FILE         as for run: every event sent to an outside service, one JSON line each\n"
        "Without a display, set SDL_VIDEODRIVER=offscreen to draw offscreen.\n",
        store);
    // A plain literal that is not formatted, which is why the braces of the "bot" example stand
    // single. Passing it through fmt::format would need them doubled.
    const std::string autoplay =
        "\noilport autoplay: the autopilot plays a scene from its start through the joystick, as a person\n"
        "would, until the take-off (exit 0), a stall or the time limit (exit 1).\n"
        "  --scene NAME|FILE     as for run (default: default)\n"
        "  --store FILE          the store (default: a fresh one in a temporary folder, removed after)\n"
        "  --seed N              seeds every random generator (default: 1)\n"
        "  --seconds S           seconds of play at most (default: 10800, three hours)\n"
        "  --report FILE         writes the JSON report: result, times of the constructions, money curve\n"
        "  --plot FILE           draws the money over time as a PNG\n"
        "  --map FILE            draws the scene from above with the way the player went, as a PNG\n"
        "  --events FILE         as for run, with the autopilot's decisions as {\"bot\": ...} lines\n"
        "  --log FILE            as for run: every log line of the game\n"
        "  --ads POLICY          rewarded videos: never, always, or the chance of watching one\n"
        "                        (default: never)\n"
        "  --progress            a progress line on stderr: game time, stage, money, constructions\n"
        "  --quiet               prints no summary\n";
    // The sections follow in the order of the tests below, and each test lets its section through
    // for an empty command too.
    std::string text = UsageText();
    if (command.empty() || command == "run")
        text += run;
    if (command.empty() || command == "prefs")
        text += prefs;
    if (command.empty() || command == "check")
        text += check;
    if (command.empty() || command == "scene-table")
        text += sceneTable;
    if (command.empty() || command == "play")
        text += play;
    if (command.empty() || command == "autoplay")
        text += autoplay;
    return text + "\nThe script, events and remote-config formats: docs/command-line.md.\n";
}

}  // namespace app
