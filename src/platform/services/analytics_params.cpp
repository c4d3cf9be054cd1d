#include "platform/services/analytics_params.h"

namespace platform {

AnalyticsParams& AnalyticsParams::Set(std::string_view key, std::string_view value) {
    return Put(key, std::string(value));
}

AnalyticsParams& AnalyticsParams::Set(std::string_view key, int64_t value) {
    return Put(key, value);
}

AnalyticsParams& AnalyticsParams::Set(std::string_view key, double value) {
    return Put(key, value);
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
    for (const auto& [name, value] : mEntries) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

AnalyticsParams& AnalyticsParams::Put(std::string_view key, AnalyticsValue value) {
    // Sets are small (a handful of keys per event): a scan beats a map and keeps the order for free.
    for (auto& [name, held] : mEntries) {
        if (name == key) {
            held = std::move(value);
            return *this;
        }
    }
    mEntries.emplace_back(std::string(key), std::move(value));
    return *this;
}

}  // namespace platform
