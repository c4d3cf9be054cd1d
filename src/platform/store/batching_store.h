#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/preferences_store.h"

namespace platform {

/// Values by key in byte order, with lookups by string_view.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

/// The last write of one key since the last commit: a value to store, or none to delete.
struct PendingWrite {
    /// The key; its text lives as long as the store.
    std::string_view key;
    std::optional<PrefValue> value;
};

/// The net effect of the writes since the last commit: applying it twice gives the same state as once,
/// so a batch whose commit failed half-way can simply be written again.
struct PendingChanges {
    /// Erase everything before applying `changes`.
    bool deleteAll = false;
    /// One write per key, in the order the keys were first written.
    std::vector<PendingWrite> changes;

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
    // The queue points into the store's own key table.
    BatchingStore(const BatchingStore&) = delete;
    BatchingStore& operator=(const BatchingStore&) = delete;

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
    /// Hands the queued batch to WriteBatch(); a refused batch stays queued for the next call. While commits
    /// are held, keeps it queued instead.
    void Commit() override;
    /// Commits now, held or not.
    void CommitNow();
    /// Holds commits, so that a run chooses when its writes reach the backing (CommitNow), or releases them.
    void HoldCommits(bool held) { mCommitsHeld = held; }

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
    static constexpr std::size_t kNotPending = static_cast<std::size_t>(-1);
    /// Texts kept for reuse: more than a steady frame writes, fewer than a scene's first frame may.
    static constexpr std::size_t kSpareTexts = 64;

    template <typename T>
    void Set(std::string_view key, T value);
    /// The queued write of `key`, added (empty) when the key has none yet.
    std::optional<PrefValue>& PendingFor(std::string_view key);
    /// Empties the queue, keeping its memory and every key's place for the next frames.
    void ClearPending();

    PrefMap mValues;
    PrefMap mCommitted;
    PendingChanges mPending;
    /// Every key ever written, with its place in mPending.changes (kNotPending while none): a frame that
    /// writes keys written before allocates nothing.
    std::map<std::string, std::size_t, std::less<>> mKeys;
    std::vector<std::size_t*> mPendingPlaces;
    /// The memory of texts queued before the last commit, for the texts queued after it.
    std::vector<std::string> mSpareTexts;
    bool mCommitsHeld = false;
};

}  // namespace platform
