#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// One parameter value of a publisher analytics event.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

/// The parameter set of a publisher analytics event: text, integer and real values by key, kept in the
/// order the keys were first set. Setting a key again replaces its value in place.
class AnalyticsParams {
public:
    AnalyticsParams& Set(std::string_view key, std::string_view value);
    AnalyticsParams& Set(std::string_view key, const char* value) {
        return Set(key, std::string_view(value));
    }
    AnalyticsParams& Set(std::string_view key, int value) { return Set(key, int64_t{value}); }
    AnalyticsParams& Set(std::string_view key, int64_t value);
    AnalyticsParams& Set(std::string_view key, double value);
    /// Flags have no kind of their own: send 0 or 1 on purpose.
    AnalyticsParams& Set(std::string_view key, bool value) = delete;

    /// The value of `key`, or null.
    const AnalyticsValue* Find(std::string_view key) const;
    /// Every entry in first-set order.
    const std::vector<std::pair<std::string, AnalyticsValue>>& Entries() const { return mEntries; }
    size_t Size() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }
    /// Forgets every entry, keeping the room they took for the next event's.
    void Clear() { mEntries.clear(); }

private:
    AnalyticsParams& Put(std::string_view key, AnalyticsValue value);

    std::vector<std::pair<std::string, AnalyticsValue>> mEntries;
};

}  // namespace platform
