#pragma once

#include "products/product_container_sequencer_base.h"

/// The box grid: products fill a row along X, then rows along Z, then layers up Y.
class FactorySequencer : public ProductContainerSequencerBase {
public:
    /// Layer spacing.
    float _stackingOffsetY = 0.2f;
    /// Spacing along a row.
    float _stackingOffsetX = 0.2f;
    /// Spacing between rows.
    float _stackingOffsetZ = 0.2f;
    /// Products per row; below 1 counts as 1.
    int xStackingLimit = 3;
    /// Rows per layer; below 1 counts as 1.
    int zStackingLimit = 3;
    /// Reported capacity.
    int capacity = 30;

    int GetCapacity() override { return capacity; }
    void SetCapacity(int value) override { capacity = value; }
    /// Warns about limits below 1.
    void OnFirstEnable() override;
    /// Tweens every product to its grid cell and marks it stacked at once.
    void Reorder() override;

    /// Local position of product `k` in the grid.
    glm::vec3 CellOf(int k) const;

    /// Seconds of every move and turn.
    static constexpr double kTweenDuration = 0.3;
};
