#pragma once

#include <string>

#include "platform/core/handle.h"

namespace platform {

/// A data asset (a product definition, a configuration): plain authored values shared by reference.
/// Owned by the asset registry; components hold Ref<T> to it like to any engine object.
class Asset : public Object {
public:
    /// The asset's name: identity in saved data.
    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    const TypeInfo& GetType() const override { return *mType; }

private:
    friend class AssetRegistry;
    std::string mName;
    const TypeInfo* mType = nullptr;
};

}  // namespace platform
