#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"

class ProductDefinitionBase;

/// One product kind a site still wants.
struct RequirementItem {
    /// The kind.
    platform::Ref<ProductDefinitionBase> productDefinition;
    /// How many are still to deliver.
    int32_t amount = 0;
};

/// The products a site still wants, in the order the panel lists them. Stored as JSON under the payment
/// point's key; only the amounts are read back, by position.
struct RequirementsSaveData {
    std::vector<RequirementItem> items;

    /// True when no item wants anything (true for an empty list).
    bool IsCompleted() const;
};
