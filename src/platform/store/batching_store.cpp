/*
 * Keeps two maps, the visible values that reads use and the values last committed, and a queue of
 * the net changes between them. A set or delete changes the visible map at once and overwrites the
 * key's single slot in the queue. A commit passes the queue to WriteBatch and, if that succeeds,
 * replays it onto the committed map and empties it. A key table remembers where each queued key
 * sits, and texts leaving the queue are kept so that later ones can reuse their memory.
 */
#include "platform/store/batching_store.h"

#include <type_traits>
#include <utility>

namespace platform {

namespace {

// A key holding another type gives null just as a missing key does, so GetInt on a stored text
// returns the caller's default.
template <typename T>
const T* Lookup(const PrefMap& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Text replaces text in the memory it already has.
void AssignValue(PrefValue& slot, const PrefValue& value) {
    slot = value;
}
void AssignValue(PrefValue& slot, int32_t value) {
    slot = value;
}
void AssignValue(PrefValue& slot, float value) {
    slot = value;
}
void AssignValue(PrefValue& slot, std::string_view value) {
    if (auto* text = std::get_if<std::string>(&slot)) {
        text->assign(value);
    } else {
        slot = std::string(value);
    }
}

PrefValue MakeValue(const PrefValue& value) {
    return value;
}
PrefValue MakeValue(int32_t value) {
    return value;
}
PrefValue MakeValue(float value) {
    return value;
}
PrefValue MakeValue(std::string_view value) {
    return std::string(value);
}

template <typename Value>
void Assign(PrefMap& map, std::string_view key, const Value& value) {
    // One search serves both cases: the position found is either the key itself or the hint for
    // inserting it, and a key string is built only for a new entry.
    const auto it = map.lower_bound(key);
    if (it != map.end() && it->first == key) {
        AssignValue(it->second, value);
    } else {
        map.emplace_hint(it, std::string(key), MakeValue(value));
    }
}

template <typename Value>
void Assign(std::optional<PrefValue>& slot, const Value& value) {
    if (slot) {
        AssignValue(*slot, value);
    } else {
        slot.emplace(MakeValue(value));
    }
}

}  // namespace

void PendingChanges::ApplyTo(PrefMap& values) const {
    // The erase comes first because `changes` holds only writes made after it: set a, DeleteAll,
    // set b leaves the flag and b, and the result is b alone.
    if (deleteAll) {
        values.clear();
    }
    for (const auto& [key, change] : changes) {
        // A queued deletion may name a key absent here, such as one set and deleted between two
        // commits.
        if (change) {
            Assign(values, key, *change);
        } else if (const auto it = values.find(key); it != values.end()) {
            values.erase(it);
        }
    }
}

// mValues is declared before mCommitted and so is initialised first, copying the map before it is
// moved from.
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
    Set(key, value);
}

void BatchingStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void BatchingStore::SetString(std::string_view key, std::string_view value) {
    Set(key, value);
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
    // The slot stays in the queue without a value, which means delete; a later set of the key
    // refills the same slot.
    PendingFor(key).reset();
}

void BatchingStore::DeleteAll() {
    mValues.clear();
    // ClearPending also resets deleteAll, so the flag must be set after it.
    ClearPending();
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
    if (!mCommitsHeld) {
        CommitNow();
    }
}

void BatchingStore::CommitNow() {
    if (mPending.Empty()) {
        return;
    }
    if (WriteBatch(mPending)) {
        // The replay must precede ClearPending, which moves the texts out of the queue. After a
        // refusal both the queue and mCommitted stay as they were.
        mPending.ApplyTo(mCommitted);
        ClearPending();
    }
}

void BatchingStore::DiscardPending() {
    mValues = mCommitted;
    ClearPending();
}

void BatchingStore::Reset(PrefMap values) {
    mValues = values;
    mCommitted = std::move(values);
    ClearPending();
}

template <typename T>
void BatchingStore::Set(std::string_view key, T value) {
    std::optional<PrefValue>& pending = PendingFor(key);
    if constexpr (std::is_same_v<T, std::string_view>) {
        // A text queued again after a commit takes the memory of one queued before it.
        if (!pending && !mSpareTexts.empty()) {
            // The spare still holds its old text; the Assign below overwrites it, so only its
            // memory is reused.
            pending.emplace(std::move(mSpareTexts.back()));
            mSpareTexts.pop_back();
        }
    }
    Assign(pending, value);
    Assign(mValues, key, value);
}

std::optional<PrefValue>& BatchingStore::PendingFor(std::string_view key) {
    auto it = mKeys.lower_bound(key);
    if (it == mKeys.end() || it->first != key) {
        // Entries of mKeys are not erased, and map nodes do not move, so the view of the key and
        // the pointer to its place taken below stay valid.
        it = mKeys.emplace_hint(it, std::string(key), kNotPending);
    }
    std::size_t& place = it->second;
    if (place == kNotPending) {
        // The index is read before the push: with two writes queued, the new one gets place 2.
        place = mPending.changes.size();
        mPending.changes.push_back(PendingWrite{it->first, std::nullopt});
        mPendingPlaces.push_back(&place);
    }
    // The reference lasts only until the queue next grows or is cleared.
    return mPending.changes[place].value;
}

void BatchingStore::ClearPending() {
    // Only the keys in the queue are visited, so the cost follows the batch and not the number of
    // keys ever written.
    for (std::size_t* place : mPendingPlaces) {
        *place = kNotPending;
    }
    for (PendingWrite& write : mPending.changes) {
        auto* text = write.value ? std::get_if<std::string>(&*write.value) : nullptr;
        // Texts beyond kSpareTexts stay in the queue and are freed by the clear below.
        if (text && mSpareTexts.size() < kSpareTexts) {
            mSpareTexts.push_back(std::move(*text));
        }
    }
    mPendingPlaces.clear();
    mPending.changes.clear();
    mPending.deleteAll = false;
}

}  // namespace platform
