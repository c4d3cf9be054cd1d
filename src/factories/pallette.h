#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

class ProductContainer;

/// A pallet product: it stands in a factory's pallet stack, is carried by the forklift, and holds an inner
/// container for its load.
class Pallette : public platform::Component {
public:
    /// The pallet's load: the first container among its children, found on first use (a factory fills a
    /// new pallet in the same call that creates it, before the pallet's own start).
    platform::Ref<ProductContainer> BarrelContainer;
    /// Load at which a factory starts a new pallet.
    int barrelCapacity = 12;

    /// The load container; none when the pallet has none among its children.
    ProductContainer* Load();
    /// The container the load sits in, found afresh among the children (inactive ones too); null when none.
    ProductContainer* FindLoad() const;
    /// The number of products on the pallet; 0 without a load container.
    int LoadCount();

    /// The reaction when the pallet's trigger meets another one; nothing for a plain pallet.
    virtual platform::Routine ContactReaction(platform::Ref<platform::GameObject> other);
    /// Called by the forklift just before it takes the pallet out of its stack: the factory the pallet
    /// stands under lowers its count by the load.
    virtual void PalletteGrabbed();

    /// Warns when the pallet has no load container.
    void OnFirstEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
