#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/pref_entry.h"

namespace platform {

/// The persistent key-value store every piece of progress is written to the moment it changes.
/// Writes are visible to reads at once and become durable together at the next Commit().
/// Used from the game thread only.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    /// Typed reads: a missing key, or a value stored under another kind, reads as the caller's default.
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    /// Reads a float; see GetInt for missing keys and other kinds.
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    /// Reads text; see GetInt for missing keys and other kinds.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    /// Stores an integer under `key`, replacing whatever kind was there; durable at the next Commit().
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    /// Stores a float under `key`; see SetInt.
    virtual void SetFloat(std::string_view key, float value) = 0;
    /// Stores text under `key`; see SetInt.
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// True when `key` holds a value of any kind.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Removes `key`; durable at the next Commit(). Removing a missing key does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    /// Erases every key (the player finished the chain and starts over); durable at the next Commit().
    virtual void DeleteAll() = 0;

    /// The entry under `key`, or none.
    virtual std::optional<PrefEntry> Find(std::string_view key) const = 0;
    /// Every entry, sorted by key (byte order).
    virtual std::vector<PrefEntry> List() const = 0;

    /// Ends the current batch: every write since the last commit becomes durable together, or none of it.
    /// The engine calls it at the end of every frame and after each focus or pause notification.
    virtual void Commit() = 0;
};

}  // namespace platform
