#pragma once

#include <glm/vec3.hpp>

#include "products/product_container_sequencer_base.h"

/// The row: product i stands at `offset` + i × `arrangeOffset`.
class SimpleProductContainerSequencer : public ProductContainerSequencerBase {
public:
    /// Capacity.
    int capactiy = 5;
    /// Local position of product 0.
    glm::vec3 offset{0.0f};
    /// Step from one product to the next.
    glm::vec3 arrangeOffset{0.0f};
    /// Seconds of every move and scale tween.
    float tweenDuration = 0.3f;

    int GetCapacity() override { return capactiy; }
    void SetCapacity(int value) override { capactiy = value; }
    /// Tweens each product to its place in the row.
    void Reorder() override;
};
