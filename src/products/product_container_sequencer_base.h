#pragma once

#include "platform/scene/component.h"
#include "platform/core/handle.h"

class ProductContainerBase;

/// Decides where each product of the container on the same object stands, and how many fit. Stateless
/// apart from its settings: every Reorder recomputes the layout from the container's list.
class ProductContainerSequencerBase : public platform::Component {
public:
    /// The container on the same object, looked up on first use.
    ProductContainerBase* Container();
    /// Replaces the cached container.
    void SetContainer(ProductContainerBase* container);

    /// How many products fit; 0 in the base.
    virtual int GetCapacity() { return 0; }
    /// Sets the capacity; ignored in the base.
    virtual void SetCapacity(int value) { static_cast<void>(value); }
    /// Moves every product to its place; called by the container after every change. Nothing in the base.
    virtual void Reorder() {}

protected:
    /// Tells the object's IStacker, if any, that the stack was laid out.
    void NotifyStacker();

private:
    platform::Ref<ProductContainerBase> mContainer;
};
