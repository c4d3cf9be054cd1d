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
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string WithPoint(std::string text) {
    // Exponent forms already read back as reals.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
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
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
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

JsonDocument ParseJson(std::string_view text) {
    JsonDocument document;
    nlohmann::ordered_json value;
    platform::JsonProblem problem;
    if (platform::ParseJson(text, value, problem)) {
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
    std::string excerpt = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (excerpt.size() > kMaxExcerpt)
        excerpt = excerpt.substr(0, kMaxExcerpt) + "...";
    return excerpt;
}

}  // namespace app
