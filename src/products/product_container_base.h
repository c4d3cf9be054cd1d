#pragma once

#include <vector>

#include "frame/storable_behaviour.h"
#include "platform/core/block_cache.h"
#include "platform/core/handle.h"
#include "platform/scene/game_object.h"
#include "products/product_container_save_data.h"

class ProductCapacityCanvasBase;
class ProductContainerSequencerBase;
class ProductDefinitionBase;
class ProductItem;

/// A container's stack. New containers fill up all through play (a pallet's load, a ship's cargo), so the
/// lists take their storage from the block cache.
using ProductList =
    std::vector<platform::Ref<ProductItem>, platform::BlockAllocator<platform::Ref<ProductItem>>>;

/// An ordered stack of products with a capacity, reservations and persistence under its storage key. Index 0
/// is the bottom. The products are the container's children and belong to it until they are taken out; the
/// sequencer on the same object lays them out and gives the capacity. Calls that find nothing return null
/// and change nothing. The interactor arguments name whom a call is made for; the base does not use them.
class ProductContainerBase : public StorableBehaviour {
public:
    /// The stack, bottom first.
    ProductList products;
    /// The capacity label among the object and its descendants, found on creation; none without one.
    platform::Ref<ProductCapacityCanvasBase> productCapacityCanvas;

    /// The sequencer on the same object, looked up on first use; null when the scene lacks one.
    ProductContainerSequencerBase* Sequencer();
    /// Replaces the cached sequencer.
    void SetSequencer(ProductContainerSequencerBase* sequencer);
    /// The sequencer's capacity; 0 without a sequencer.
    int Capacity();

    /// Writes the definition names of the products when `isPermanent`.
    void Save() override;
    /// Restores the stored products, bottom first; unknown names are dropped with a warning, an unreadable
    /// value counts as empty (and stays stored until the container next saves).
    void Load() override;

    /// Number of products held.
    virtual int ProductCount() const;
    /// Finds the label and shows the allocator's first kind and the count on it.
    void OnCreate() override;
    /// True while the count is below the capacity.
    virtual bool Available();
    /// Reserves the lowest free product of that kind for `reservedFor`; null when there is none.
    virtual ProductItem* ReserveProduct(const ProductDefinitionBase* definition,
                                        platform::GameObject* reservedFor);
    /// Reserves the product at `index` for `reservedFor` (reserved or not before); null when out of range.
    virtual ProductItem* ReserveProduct(int index, platform::GameObject* reservedFor);
    /// Puts the product on top, taking it out of the container that held it before. Not limited by the
    /// capacity: callers test Available first.
    virtual void Pull(ProductItem* product, platform::GameObject* interactor);
    /// Takes out that product and hands it to the caller; null, with nothing changed, when this container
    /// does not hold it.
    virtual ProductItem* UseProduct(ProductItem* productItem, platform::GameObject* interactor);
    /// Takes out the highest product of that kind, reserved or not; null when there is none.
    virtual ProductItem* UseProduct(const ProductDefinitionBase* definition,
                                    platform::GameObject* interactor);
    /// Takes out the product at `index`; null when out of range.
    virtual ProductItem* UseProduct(int index, platform::GameObject* interactor);
    /// True when a product of that kind is held and free.
    virtual bool HasProduct(const ProductDefinitionBase* definition);
    /// After a product came in; saves.
    virtual void ProductPulled(ProductItem* product);
    /// After a product was taken out; saves.
    virtual void ProductUsed(ProductItem* product);
    /// Destroys every product, then saves and refreshes layout and label.
    virtual void DestroyAllProducts();

protected:
    /// The pull steps; `resetRotation` false keeps the product's rotation.
    void PullProduct(ProductItem& product, bool resetRotation);
    /// Takes the product at `index` out: unparented where it stands, saved, laid out, labelled.
    ProductItem* TakeOut(size_t index);
    /// Lays the products out and shows the count.
    void Refresh();
    /// Drops entries whose product was destroyed behind the container's back.
    void DropDeadProducts();
    /// Marks the product as held by no container.
    static void ForgetHolder(ProductItem& product);

private:
    platform::Ref<ProductContainerSequencerBase> mSequencer;
    bool mReportedNoSequencer = false;
    bool mLoading = false;
    // What Save writes, kept between saves so that its names keep their buffers.
    ProductContainerSaveData mSaveData;
};
