#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// The three kinds a stored value can have; the order matches the alternatives of PrefValue.
enum class PrefKind { Int, Float, Text };

/// One stored value: a 32-bit integer, a float or UTF-8 text (JSON is stored as text).
using PrefValue = std::variant<int32_t, float, std::string>;

/// A key with its value, as returned by PreferencesStore::Find and List.
struct PrefEntry {
    std::string key;
    PrefValue value;

    /// The kind of `value`.
    PrefKind Kind() const { return static_cast<PrefKind>(value.index()); }

    bool operator==(const PrefEntry&) const = default;
};

/// "int", "float" or "text": the name a kind has in messages and in the file.
std::string_view KindName(PrefKind kind);

}  // namespace platform
