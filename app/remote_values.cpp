/*
 * Checks a parsed document against a fixed table of keys and expected kinds, and reports known
 * keys whose value has another JSON type. It walks the table, not the document, so other keys are
 * not examined and problems come in table order.
 */
#include "app/remote_values.h"

#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "app/json_text.h"
#include "frame/analytics.h"

namespace app {

namespace {

enum class RemoteKind { Int, Float, Text, Flag };

// The key is only a view, so it must refer to text that outlives the table, such as a literal.
struct RemoteKey {
    std::string_view key;
    RemoteKind kind;
};

// The values the game reads and the getter it reads them with.
constexpr RemoteKey kRemoteKeys[] = {
    {Analytics::kConversionIncrementsKey, RemoteKind::Int},
    {"interstitial-interval", RemoteKind::Int},
};

bool IsInt32(const nlohmann::ordered_json& value) {
    // Unsigned values are tested first because one above the int64 range would change when read as
    // int64. 2147483647 passes and 2147483648 does not.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    // A value written as 2.0 is stored as a real and is refused here, though it is whole.
    if (!value.is_number_integer())
        return false;
    const int64_t number = value.get<int64_t>();
    return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
}

/// What a value of `kind` must look like, or empty when `value` is one.
std::string_view Mismatch(RemoteKind kind, const nlohmann::ordered_json& value) {
    switch (kind) {
        case RemoteKind::Int:
            return IsInt32(value) ? "" : "an int (a whole number that fits 32 bits)";
        case RemoteKind::Float:
            // Whole numbers count as well, so 2 is accepted where a float is read.
            return value.is_number() ? "" : "a number";
        case RemoteKind::Text:
            return value.is_string() ? "" : "text";
        case RemoteKind::Flag:
            return value.is_boolean() ? "" : "true or false";
    }
    return "";
}

}  // namespace

std::vector<Problem> CheckRemoteValues(const nlohmann::ordered_json& document, std::string_view fileName) {
    std::vector<Problem> problems;
    if (!document.is_object())
        return problems;
    for (const RemoteKey& known : kRemoteKeys) {
        const auto found = document.find(std::string(known.key));
        // An absent key is not a problem.
        if (found == document.end())
            continue;
        if (const std::string_view expected = Mismatch(known.kind, *found); !expected.empty()) {
            // For "interstitial-interval" holding the text "30", the path is
            // "/interstitial-interval" and the message ends in: got "30".
            problems.push_back(Problem{std::string(fileName), fmt::format("/{}", known.key),
                                       fmt::format("expected {}, got {}", expected, DescribeJson(*found))});
        }
    }
    return problems;
}

}  // namespace app
