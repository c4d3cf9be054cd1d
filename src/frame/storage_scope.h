#pragma once

#include <string>

/// Who owns the keys of what is persisted inside it: every key stored under a scope begins with the
/// scope's own key. The unlock tree's buildings are the game's scopes; the frame knows them only as this.
class StorageScope {
public:
    virtual ~StorageScope() = default;
    /// The key the scope's contents chain onto.
    virtual std::string StorageKey() const = 0;

protected:
    StorageScope() = default;
    StorageScope(const StorageScope&) = default;
    StorageScope& operator=(const StorageScope&) = default;
};
