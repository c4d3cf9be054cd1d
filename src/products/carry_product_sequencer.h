#pragma once

#include <glm/vec3.hpp>

#include "products/product_container_sequencer_base.h"

/// The vertical stack: products stand flush on top of each other by their own box heights.
class CarryProductSequencer : public ProductContainerSequencerBase {
public:
    /// Capacity.
    int capactiy = 5;
    /// Seconds of every move and scale tween.
    float tweenDuration = 0.3f;
    /// Local position of the bottom product.
    glm::vec3 offset{0.0f};

    int GetCapacity() override { return capactiy; }
    void SetCapacity(int value) override { capactiy = value; }
    /// Tweens each product to `offset` raised by the heights below it; a product counts as stacked once
    /// its move ends.
    void Reorder() override;
};
