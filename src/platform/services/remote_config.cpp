/*
 * Turns a JSON object into a map of typed values and reads them back with a fallback. Loading
 * checks the nesting, parses, converts into a separate map and replaces the stored one last, so a
 * failed load leaves the old values in place. The getters share one lookup and then ask for the
 * type they want, which sends an absent key and a value of the wrong kind to the same default.
 */
#include "platform/services/remote_config.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// nlohmann recurses per nesting level; a hostile file of brackets must not reach it.
constexpr int kMaxDepth = 64;

// Counts open brackets outside strings and leaves all other errors to the parser. Depth 64 passes
// and the 65th unclosed bracket returns true.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so the quote in \" does not end the string and
                // brackets after it are still treated as text.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Lists, objects and null become the empty alternative: the key is then present for Has, yet each
// getter returns its default.
RemoteValue FromJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
            return value.get<int64_t>();
        // The parser stores integers without a minus sign as unsigned, so an ordinary 5 arrives
        // here and must become int64_t for GetInt to find it.
        case nlohmann::json::value_t::number_unsigned: {
            const auto unsignedValue = value.get<uint64_t>();
            if (unsignedValue > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                // 9223372036854775808 is one past the int64_t maximum, so it is kept as a double:
                // GetFloat can read it and GetInt gives the default.
                return static_cast<double>(unsignedValue);
            }
            return static_cast<int64_t>(unsignedValue);
        }
        case nlohmann::json::value_t::number_float:
            return value.get<double>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        default:
            return std::monostate{};
    }
}

std::string_view JsonKindName(const nlohmann::json& value) {
    if (value.is_array())
        return "an array";
    if (value.is_string())
        return "text";
    if (value.is_number())
        return "a number";
    if (value.is_boolean())
        return "true or false";
    // The caller has already ruled out objects, which would otherwise be called null here.
    return "null";
}

}  // namespace

bool RemoteConfig::LoadJson(std::string_view text, std::string& error) {
    if (NestsTooDeep(text)) {
        error = fmt::format("nests deeper than {} levels", kMaxDepth);
        return false;
    }
    nlohmann::json parsed;
    // parse_error derives from exception, so its handler has to come first to report the byte.
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& failure) {
        error = fmt::format("is not valid JSON (at byte {})", failure.byte);
        return false;
    } catch (const nlohmann::json::exception&) {
        // Thrown for numbers beyond a double ("1e999"), which carry no byte position.
        error = "is not valid JSON (a number is out of range)";
        return false;
    }
    if (!parsed.is_object()) {
        error = fmt::format("expected a JSON object of remote values, got {}", JsonKindName(parsed));
        return false;
    }
    std::map<std::string, RemoteValue, std::less<>> values;
    for (const auto& [key, value] : parsed.items())
        values[key] = FromJson(value);
    mValues = std::move(values);
    return true;
}

// The pointer leads into the map and lasts only until that entry is removed or the map is
// replaced. The transparent comparator finds a string_view without building a string.
const RemoteValue* RemoteConfig::Lookup(std::string_view key) const {
    const auto found = mValues.find(key);
    return found == mValues.end() ? nullptr : &found->second;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    const RemoteValue* value = Lookup(key);
    // Only stored integers count: 3.0 is held as a double and gives the default. 3000000000 is an
    // integer but exceeds a 32-bit int, so it gives the default too instead of wrapping.
    const auto* integer = value ? std::get_if<int64_t>(value) : nullptr;
    if (!integer || *integer < std::numeric_limits<int>::min() ||
        *integer > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(*integer);
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
    const RemoteValue* value = Lookup(key);
    if (!value)
        return defaultValue;
    // Any int64_t lies within float range, so no check is needed, though large values are rounded:
    // 16777217 reads as 16777216.
    if (const auto* integer = std::get_if<int64_t>(value))
        return static_cast<float>(*integer);
    if (const auto* real = std::get_if<double>(value)) {
        // Narrowing a double beyond the float range is undefined, not infinity.
        if (!(std::fabs(*real) <= std::numeric_limits<float>::max()))
            return defaultValue;
        return static_cast<float>(*real);
    }
    return defaultValue;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    const RemoteValue* value = Lookup(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    const RemoteValue* value = Lookup(key);
    const auto* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag ? *flag : defaultValue;
}

}  // namespace platform
