#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/store/preferences_store.h"

namespace platform {

/// Values by key in byte order, with lookups by string_view.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

/// The net effect of the writes since the last commit: applying it twice gives the same state as once,
/// so a batch whose commit failed half-way can simply be written again.
struct PendingChanges {
    /// Erase everything before applying `changes`.
    bool deleteAll = false;
    /// The last write of each key: a value to store, or none to delete.
    std::map<std::string, std::optional<PrefValue>, std::less<>> changes;

    bool Empty() const { return !deleteAll && changes.empty(); }
    /// Rows touched by the batch (a DeleteAll counts as one).
    std::size_t Size() const { return changes.size() + (deleteAll ? 1 : 0); }
    /// Applies the batch to `values`.
    void ApplyTo(PrefMap& values) const;
};

/// A store whose reads come from an in-memory copy of every value and whose writes are queued until
/// Commit() hands them to the backing as one batch.
class BatchingStore : public PreferencesStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::optional<PrefEntry> Find(std::string_view key) const override;
    std::vector<PrefEntry> List() const override;
    /// Hands the queued batch to WriteBatch(); a refused batch stays queued for the next call.
    void Commit() override;

    /// Rows waiting for the next successful commit (a DeleteAll counts as one).
    std::size_t PendingCount() const { return mPending.Size(); }
    /// The values as of the last successful commit: what a restart would read.
    const PrefMap& Committed() const { return mCommitted; }
    /// Forgets the writes not yet committed; reads show the committed values again.
    void DiscardPending();

protected:
    /// Starts from `values`, the state the backing already holds.
    explicit BatchingStore(PrefMap values = {});

    /// Makes `batch` durable as a whole, or none of it and returns false (the batch is then kept).
    virtual bool WriteBatch(const PendingChanges& batch) = 0;

    /// Forgets the queued writes and makes `values` the visible state.
    void Reset(PrefMap values);

private:
    void Set(std::string_view key, PrefValue value);

    PrefMap mValues;
    PrefMap mCommitted;
    PendingChanges mPending;
};

}  // namespace platform
