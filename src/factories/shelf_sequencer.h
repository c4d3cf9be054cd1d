#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/transform.h"
#include "products/product_container_sequencer_base.h"

/// A shelf: each product goes onto the free spot nearest to it; a spot is free while it has no child.
class ShelfSequencer : public ProductContainerSequencerBase {
public:
    /// The shelf spots.
    std::vector<platform::Ref<platform::Transform>> nodes;

    /// The number of spots.
    int GetCapacity() override { return static_cast<int>(nodes.size()); }
    /// Puts every product still standing directly under the container onto the nearest free spot; with no
    /// spot left the rest stay where they are. Then tells the object's carrier.
    void Reorder() override;
};
