#pragma once

class ProductContainerBase;

/// Implemented by carriers (the player, actors) to switch their carrying pose after every re-layout of
/// their stack. Called from inside the sequencer's Reorder; it may read the container, not change it.
class IStacker {
public:
    virtual ~IStacker() = default;
    /// The stack on `container` was just laid out.
    virtual void SetStackState(ProductContainerBase* container) = 0;
};
