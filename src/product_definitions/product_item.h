#pragma once

#include "platform/media/bounds.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

class ProductContainerBase;
class ProductDefinitionBase;

/// One product in the scene, added to every generated product. It lives in at most one container at a
/// time, which it remembers, so that moving it into another container takes it out of the first.
class ProductItem : public platform::Component {
public:
    /// Its kind.
    platform::Ref<ProductDefinitionBase> definition;
    /// The worker the product is promised to; reads none once that worker is gone, and is cleared when the
    /// product leaves its container.
    platform::Ref<platform::GameObject> reservedFor;
    /// True once the sequencer's move to the product's place has finished; false while it flies.
    bool isStacked = false;
    /// `mBounds` holds a value.
    bool boundsAssinged = false;

    /// The local box the layouts stack by: the definition's custom box when it asks for one, else the
    /// measured box of the product's hierarchy; worked out on first use.
    platform::Bounds GetBounds();
    /// Stores a box and marks it assigned.
    void SetBounds(const platform::Bounds& bounds);

    /// True while a live worker holds the reservation.
    bool IsReserved() const { return reservedFor.Alive(); }

private:
    friend class ProductContainerBase;
    friend void RegisterProductDefinitionsTypes();

    platform::Bounds mBounds;
    platform::Ref<platform::Component> mHolder;
};
