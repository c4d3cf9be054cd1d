/*
 * Converts text and numbers to JSON or one-line form, validates UTF-8, and wraps the platform
 * parser's outcome. The validity test and the JSON escaping share one sequence check, so they
 * agree on which bytes are acceptable. Real numbers share one shortest-form conversion, to which
 * the JSON variants add a decimal point or null. No state is kept between calls.
 */
#include "app/json_text.h"

#include "platform/json/json_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace app {

namespace {

constexpr size_t kMaxExcerpt = 40;

template <class Real>
std::string Shortest(Real value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not consulted.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Expects a finite number's text: "2" becomes "2.0" and "1e+30" stays, but "inf" would become
// "inf.0", so callers test for finiteness first.
std::string WithPoint(std::string text) {
    // Exponent forms already read back as reals.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

/// Length of the valid UTF-8 sequence starting `text`, or 0 when it does not start with one.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs at least one byte; both callers pass a suffix that starts inside their text.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // These bounds apply to the second byte only, where the lead byte can narrow the usual 80 to
    // bf range: e0 80 80 is refused because e0 raises the lower bound to a0.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // c0 and c1 could only start overlong forms, so two-byte leads begin at c2.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;   // no overlong forms
        high = lead == 0xed ? 0x9f : 0xbf;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first so that a sequence cut off by the end of the text is refused
    // before its missing bytes are read.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    }
    return length;
}

}  // namespace

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string EscapedText(std::string_view text, TextEscapes style) {
    const bool json = style == TextEscapes::Json;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // In the Line style these bytes skip this branch and are copied as they are by the default
        // case.
        if (json && static_cast<unsigned char>(c) >= 0x80) {
            const size_t length = Utf8SequenceLength(text.substr(i));
            out += length == 0 ? std::string_view("\xef\xbf\xbd") : text.substr(i, length);
            // The loop's own increment takes the last step, so a three-byte sequence adds 2 here
            // and a bad byte adds 0. A lone e2 82 therefore yields two replacement characters, one
            // per byte.
            i += length == 0 ? 0 : length - 1;
            continue;
        }
        switch (c) {
            case '"':
                out += json ? "\\\"" : "\"";
                break;
            case '\\':
                // Escaped in both styles, so a backslash followed by n in the text cannot be
                // mistaken for an escaped line break.
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || (!json && c == 0x7f)) {
                    const auto byte = static_cast<unsigned char>(c);
                    out += json ? fmt::format("\\u{:04x}", byte) : fmt::format("\\x{:02x}", byte);
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string JsonString(std::string_view text) {
    return '"' + EscapedText(text, TextEscapes::Json) + '"';
}

std::string ShortestDecimal(float value) {
    return Shortest(value);
}

std::string ShortestDecimal(double value) {
    return Shortest(value);
}

std::string JsonReal(double value) {
    return std::isfinite(value) ? WithPoint(Shortest(value)) : "null";
}

std::string JsonReal(float value) {
    return std::isfinite(value) ? WithPoint(Shortest(value)) : "null";
}

JsonDocument ParseJson(std::string_view text, int maxDepth) {
    JsonDocument document;
    nlohmann::ordered_json value;
    platform::JsonProblem problem;
    // Parsing goes into a local value, so on failure the document's value stays unset and callers
    // can test that alone.
    if (platform::ParseJson(text, value, problem, maxDepth)) {
        document.value = std::move(value);
    } else {
        document.error =
            problem.path.empty() ? problem.message : fmt::format("at {}: {}", problem.path, problem.message);
    }
    return document;
}

std::string DescribeJson(const nlohmann::ordered_json& value) {
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return fmt::format("an array of {}", value.size());
    if (value.is_null())
        return "null";
    // The replace handler matters: by default dump throws on invalid UTF-8, and describing a bad
    // value must not fail. Strings keep their quotes, which tells "30" from 30.
    std::string excerpt = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (excerpt.size() > kMaxExcerpt)
        excerpt = excerpt.substr(0, kMaxExcerpt) + "...";
    return excerpt;
}

}  // namespace app
