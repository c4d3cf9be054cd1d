#pragma once

#include <string>

#include "factories/factory_sequencer.h"
#include "platform/core/handle.h"

class ProductDefinition;

/// The box grid that also keeps how many products it holds and recreates them when first enabled.
class PalletteFactorySequencer : public FactorySequencer {
public:
    /// Stores and restores the product count.
    bool saveData = false;
    /// The product recreated at start.
    platform::Ref<ProductDefinition> definition;
    /// Last part of the stored key.
    std::string unique_name = "barrel_count";
    /// The owning building's key, "_" and this object's name; empty until first enabled, and nothing is
    /// stored while it is empty.
    std::string _storageKey;

    /// Works out the key and, when saving, recreates the stored number of products.
    void OnFirstEnable() override;
    /// The grid layout; then, when saving, stores the container's count.
    void Reorder() override;

    /// The key the count lives under; empty before the first enable.
    std::string CountKey() const;

private:
    bool mReportedCount = false;
    bool mRestoring = false;
};
