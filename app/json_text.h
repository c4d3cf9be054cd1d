#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/json_text.h"

namespace app {

/// `text` as a JSON string literal, quotes included; UTF-8 passes through unchanged, and each byte that is
/// not part of a valid UTF-8 sequence becomes U+FFFD, so the result is always valid JSON.
std::string JsonString(std::string_view text);
/// How EscapedText writes what would break its output.
enum class TextEscapes {
    /// The inside of a JSON string: quotes and control bytes escaped, bytes that are not UTF-8 as U+FFFD.
    Json,
    /// One line of plain text: backslash, tab, line breaks and other control bytes as \\, \t, \n, \r, \xHH.
    Line,
};
/// `text` with the escapes of `style`.
std::string EscapedText(std::string_view text, TextEscapes style);
/// True when `text` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text);
/// The shortest decimal that reads back as the same float ("4.63", "2", "1e+30"; "nan", "inf").
std::string ShortestDecimal(float value);
/// The shortest decimal that reads back as the same double.
std::string ShortestDecimal(double value);
/// A JSON number that stays a real number when read back: the shortest decimal, with ".0" added to whole
/// values ("2.0"); null when not finite, as JSON has no such numbers.
std::string JsonReal(double value);
/// As JsonReal(double), from the float's own shortest decimal (2.1f is "2.1", not "2.0999999").
std::string JsonReal(float value);

/// A parsed JSON file, or why it could not be parsed.
struct JsonDocument {
    std::optional<nlohmann::ordered_json> value;
    /// What went wrong and where ("at /steps/0: not valid JSON at line 1, column 12: ..."), naming no file.
    std::string error;
};

/// Parses `text`, refusing nesting deeper than `maxDepth` levels before the parser can recurse on it.
JsonDocument ParseJson(std::string_view text, int maxDepth = platform::kMaxJsonDepth);
/// "a number", "text", "an array"...: how a JSON value is named in messages, with a short excerpt of it.
std::string DescribeJson(const nlohmann::ordered_json& value);

}  // namespace app
