#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// A remote value: an integer, a real number, a flag, text, or something else (null, a list, an object)
/// that no getter reads.
using RemoteValue = std::variant<std::monostate, int64_t, double, bool, std::string>;

/// Values the game reads from the remote configuration service ("interstitial-interval"). Absent keys and
/// values of another kind read as the caller's default, so the game always has a sane value.
class RemoteConfig {
public:
    /// Replaces every value with the members of a JSON object. On false nothing changed and `error` says
    /// what is wrong with the text (not JSON, or not an object).
    bool LoadJson(std::string_view text, std::string& error);
    /// Sets one value (tests, and the service fake when a fetch completes).
    void Set(std::string key, RemoteValue value) { mValues[std::move(key)] = std::move(value); }
    /// Forgets every value.
    void Clear() { mValues.clear(); }

    /// True when `key` holds a value of any kind.
    bool Has(std::string_view key) const { return mValues.find(key) != mValues.end(); }
    /// An integer that fits 32 bits, else the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Any number (integers included), else the default.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Text, else the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// A flag, else the default.
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    /// Every value by key, in byte order of the keys.
    const std::map<std::string, RemoteValue, std::less<>>& Values() const { return mValues; }

private:
    const RemoteValue* Lookup(std::string_view key) const;

    std::map<std::string, RemoteValue, std::less<>> mValues;
};

}  // namespace platform
