#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "building_tree/dependency_base.h"

/// One stored value a site waits for.
struct ConstructorPrefsDefinition {
    /// The preferences key.
    std::string key;
    /// The integer that must be stored there.
    int32_t value = 0;
};

/// Holds once the preferences store has every listed key with the listed integer; a key never written
/// fails, so the site waits until another part of the game writes it and its building refreshes.
class ConstructorPrefsDependency : public DependencyBase {
public:
    /// The stored values, all of which must match.
    std::vector<ConstructorPrefsDefinition> definitons;

    /// True when every key is stored and holds its value (true for an empty list).
    bool Check() override;
};
