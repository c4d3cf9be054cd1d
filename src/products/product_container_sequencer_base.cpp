/*
 * Ties a sequencer to the container on its object, and passes that container on to the object's
 * stacker.
 */
#include "products/product_container_sequencer_base.h"

#include "platform/scene/game_object.h"
#include "products/i_stacker.h"
#include "products/product_container_base.h"

ProductContainerBase* ProductContainerSequencerBase::Container() {
    // A failed lookup is repeated on the next call, so a container added later is still found.
    if (!mContainer)
        mContainer = GetComponent<ProductContainerBase>();
    return mContainer.Get();
}

void ProductContainerSequencerBase::SetContainer(ProductContainerBase* container) {
    mContainer = container;
}

void ProductContainerSequencerBase::NotifyStacker() {
    if (auto* stacker = GetComponent<IStacker>())
        stacker->SetStackState(Container());
}
