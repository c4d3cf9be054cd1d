#include "platform/store/batching_store.h"

#include <utility>

namespace platform {

namespace {

template <typename T>
const T* Lookup(const PrefMap& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <typename Map, typename Value>
void Assign(Map& map, std::string_view key, Value&& value) {
    const auto it = map.lower_bound(key);
    if (it != map.end() && it->first == key) {
        it->second = std::forward<Value>(value);
    } else {
        map.emplace_hint(it, std::string(key), std::forward<Value>(value));
    }
}

}  // namespace

void PendingChanges::ApplyTo(PrefMap& values) const {
    if (deleteAll) {
        values.clear();
    }
    for (const auto& [key, change] : changes) {
        if (change) {
            Assign(values, key, *change);
        } else if (const auto it = values.find(key); it != values.end()) {
            values.erase(it);
        }
    }
}

BatchingStore::BatchingStore(PrefMap values) : mValues(values), mCommitted(std::move(values)) {}

int32_t BatchingStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Lookup<int32_t>(mValues, key);
    return value ? *value : defaultValue;
}

float BatchingStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Lookup<float>(mValues, key);
    return value ? *value : defaultValue;
}

std::string BatchingStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Lookup<std::string>(mValues, key);
    return value ? *value : std::string(defaultValue);
}

void BatchingStore::SetInt(std::string_view key, int32_t value) {
    Set(key, PrefValue(value));
}

void BatchingStore::SetFloat(std::string_view key, float value) {
    Set(key, PrefValue(value));
}

void BatchingStore::SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue(std::string(value)));
}

bool BatchingStore::HasKey(std::string_view key) const {
    return mValues.find(key) != mValues.end();
}

void BatchingStore::DeleteKey(std::string_view key) {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return;
    }
    mValues.erase(it);
    Assign(mPending.changes, key, std::nullopt);
}

void BatchingStore::DeleteAll() {
    mValues.clear();
    mPending.changes.clear();
    mPending.deleteAll = true;
}

std::optional<PrefEntry> BatchingStore::Find(std::string_view key) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return std::nullopt;
    }
    return PrefEntry{it->first, it->second};
}

std::vector<PrefEntry> BatchingStore::List() const {
    std::vector<PrefEntry> entries;
    entries.reserve(mValues.size());
    for (const auto& [key, value] : mValues) {
        entries.push_back(PrefEntry{key, value});
    }
    return entries;
}

void BatchingStore::Commit() {
    if (mPending.Empty()) {
        return;
    }
    if (WriteBatch(mPending)) {
        mPending.ApplyTo(mCommitted);
        mPending = {};
    }
}

void BatchingStore::DiscardPending() {
    mValues = mCommitted;
    mPending = {};
}

void BatchingStore::Reset(PrefMap values) {
    mValues = values;
    mCommitted = std::move(values);
    mPending = {};
}

void BatchingStore::Set(std::string_view key, PrefValue value) {
    Assign(mPending.changes, key, value);
    Assign(mValues, key, std::move(value));
}

}  // namespace platform
