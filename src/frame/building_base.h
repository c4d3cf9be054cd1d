#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

/// A building of the unlock tree. Its storage key chains the names of the sites that led to it, and every
/// persisted component inside it keys its state under that chain. The construction subsystem builds the
/// rest of the building on this class.
class BuildingBase : public platform::Component {
public:
    /// The building holding the site that created this one; none for the root.
    platform::Ref<BuildingBase> owner;

    /// The object's name without an owner, else the owner's key, "_" and the object's name. Computed on
    /// every read, so renaming a building moves the keys under it.
    std::string StorageKey() const;
};
