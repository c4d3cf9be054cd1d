/*
 * Keeps a stack of products in step with their parent transforms, stored names, layout and label.
 * `Pull` leads to `PullProduct`, which makes the previous holder let go before it appends the
 * product; the `UseProduct` overloads find an index and end in `TakeOut`. Both directions then
 * call a hook that saves, and `Refresh`, which drops dead entries, reorders and updates the label.
 * A product's `mHolder` mirrors the list it is in, so the two have to change together. `Load`
 * replays stored names through `Pull` with saving muted.
 */
#include "products/product_container_base.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/json/json_record.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_allocater_base.h"
#include "products/product_capacity_canvas_base.h"
#include "products/product_container_save_data.h"
#include "products/product_container_sequencer_base.h"

using namespace platform;

namespace {

constexpr const char* kDefinitionNotFound =
    "ProductDefinition not found: You need to put all productDefinitions into Resources folder root";

}  // namespace

ProductContainerSequencerBase* ProductContainerBase::Sequencer() {
    // A miss is not kept: the sequencer may be added after the container.
    if (!mSequencer)
        mSequencer = GetComponent<ProductContainerSequencerBase>();
    return mSequencer.Get();
}

void ProductContainerBase::SetSequencer(ProductContainerSequencerBase* sequencer) {
    mSequencer = sequencer;
}

// With 0 as the fallback, `Available` is false even for an empty stack (0 < 0), so callers that
// test it first put nothing into a container without a sequencer.
int ProductContainerBase::Capacity() {
    ProductContainerSequencerBase* sequencer = Sequencer();
    return sequencer ? sequencer->GetCapacity() : 0;
}

int ProductContainerBase::ProductCount() const {
    return static_cast<int>(products.size());
}

void ProductContainerBase::OnCreate() {
    // Inactive ones count: creation may run while the subtree is still being switched on.
    productCapacityCanvas = GetComponentInChildren<ProductCapacityCanvasBase>(true);
    ProductCapacityCanvasBase* label = productCapacityCanvas.Get();
    if (!label)
        return;
    auto* allocater = GetComponentInParent<ProductAllocaterBase>();
    if (allocater && !allocater->definitions.empty()) {
        if (ProductDefinitionBase* first = allocater->definitions.front().Get())
            label->SetProductDefiniton(first);
    }
    label->SetText(ProductCount(), Capacity());
}

void ProductContainerBase::Save() {
    // `mLoading` mutes the saves that `ProductPulled` would make while `Load` is still refilling
    // the stack; a save at that point would overwrite the stored list with a partial one.
    if (!isPermanent || mLoading)
        return;
    Process* process = GetProcess();
    if (!process)
        return;
    // Filled in place: the names keep their buffers from one save to the next.
    std::vector<std::string>& names = mSaveData.productItems;
    size_t count = 0;
    for (const Ref<ProductItem>& entry : products) {
        const ProductItem* item = entry.Get();
        const ProductDefinitionBase* kind = item ? item->definition.Get() : nullptr;
        // Skipped products leave no gap, because `count` moves on only for a written name. With
        // three products of which the middle one has no definition, slots 0 and 1 are filled and
        // `count` ends at 2.
        if (!kind)
            continue;
        if (count < names.size())
            names[count] = kind->Name();
        else
            names.push_back(kind->Name());
        ++count;
    }
    // Cuts off names left from a longer earlier save. After going from 5 products to 4, the fifth
    // name would otherwise be stored again and come back as an extra product on the next load.
    names.resize(count);
    StoreRecord(*process, StorageKey(), mSaveData);
}

// Nothing is cleared first: restored products go on top of whatever the list already holds.
void ProductContainerBase::Load() {
    Process* process = GetProcess();
    World* world = GetWorld();
    if (!process || !world)
        return;
    const std::string key = StorageKey();
    if (!process->Prefs().HasKey(key))
        return;

    // An unreadable value counts as empty; what could be read of it is still restored.
    ProductContainerSaveData data;
    std::string error;
    if (!ReadRecord(process->Prefs().GetString(key), data, &error)) {
        process->GetLog().Warning("[TARN] Stored products under '" + key + "' are unreadable (" + error +
                                  "); the unreadable part is ignored");
    }

    // One write at the end instead of one per product, so that a kill part way through loses nothing.
    int restored = 0;
    mLoading = true;
    for (const std::string& name : data.productItems) {
        if (name.empty())
            continue;
        // Names are looked up exactly among the registered definitions, never as paths.
        ProductDefinitionBase* kind = world->Assets().FindByName<ProductDefinitionBase>(name);
        if (!kind) {
            process->GetLog().Warning(kDefinitionNotFound);
            continue;
        }
        ProductItem* item = kind->Generate(GetTransform());
        if (!item)
            continue;
        // Goes through the virtual `Pull`, so an override also runs for restored products and has
        // to accept a null interactor.
        Pull(item, nullptr);
        ++restored;
    }
    mLoading = false;
    // With nothing restored, the stored value is left as it is. Otherwise a permanent container
    // rewrites it from the list, without the names that were not found: from A, X, B with X
    // unknown, A, B is stored.
    if (restored > 0)
        Save();
}

// Reserved products still take up room; a place becomes free when the product is taken out, not
// when it is promised.
bool ProductContainerBase::Available() {
    return ProductCount() < Capacity();
}

// The reserved product stays in the stack. To collect exactly this one, pass the returned pointer
// to `UseProduct`: the overload by kind searches from the top and ignores reservations, so it may
// hand out another.
ProductItem* ProductContainerBase::ReserveProduct(const ProductDefinitionBase* definition,
                                                  GameObject* reservedFor) {
    for (const Ref<ProductItem>& entry : products) {
        ProductItem* item = entry.Get();
        if (item && item->definition == definition && !item->IsReserved()) {
            item->reservedFor = reservedFor;
            return item;
        }
    }
    return nullptr;
}

ProductItem* ProductContainerBase::ReserveProduct(int index, GameObject* reservedFor) {
    if (index < 0 || index >= ProductCount())
        return nullptr;
    // An index in range can still give null, when the product there was destroyed and its entry
    // has not been dropped yet.
    ProductItem* item = products[static_cast<size_t>(index)].Get();
    if (item)
        item->reservedFor = reservedFor;
    return item;
}

void ProductContainerBase::Pull(ProductItem* product, GameObject* interactor) {
    static_cast<void>(interactor);
    if (product)
        PullProduct(*product, true);
}

void ProductContainerBase::PullProduct(ProductItem& product, bool resetRotation) {
    // A product lives in one container at a time: the one that held it lets it go first (and saves).
    if (auto* previous = dynamic_cast<ProductContainerBase*>(product.mHolder.Get())) {
        // Pulling a product that is already here keeps its place in the stack; without this return
        // it would be taken out and put back on top, with a save for each step.
        if (previous == this)
            return;
        // Uses the holder's virtual `UseProduct`, so its own hook, save and layout run. Afterwards
        // the product has no parent, holder or reservation.
        previous->UseProduct(&product, &GetGameObject());
    }
    product.isStacked = false;
    product.GetTransform().SetParent(&GetTransform(), true);
    if (resetRotation)
        product.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // List and holder are set before the hook, because `ProductPulled` saves from the list and
    // would otherwise miss the new product.
    products.emplace_back(&product);
    product.mHolder = this;
    ProductPulled(&product);
    Refresh();
}

ProductItem* ProductContainerBase::UseProduct(ProductItem* productItem, GameObject* interactor) {
    static_cast<void>(interactor);
    if (!productItem)
        return nullptr;
    for (size_t i = 0; i < products.size(); ++i) {
        if (products[i].Get() == productItem)
            return TakeOut(i);
    }
    return nullptr;
}

ProductItem* ProductContainerBase::UseProduct(const ProductDefinitionBase* definition,
                                              GameObject* interactor) {
    static_cast<void>(interactor);
    // Counts one above the index, since an unsigned index cannot go below zero to end the loop.
    // For a stack A, B, A and a request for A, `i` is 3 and the product at index 2 is taken.
    for (size_t i = products.size(); i > 0; --i) {
        const ProductItem* item = products[i - 1].Get();
        if (item && item->definition == definition)
            return TakeOut(i - 1);
    }
    return nullptr;
}

ProductItem* ProductContainerBase::UseProduct(int index, GameObject* interactor) {
    static_cast<void>(interactor);
    if (index < 0 || index >= ProductCount())
        return nullptr;
    return TakeOut(static_cast<size_t>(index));
}

// The index must be in range; the callers check it. Products above it move down by one, so indices
// remembered from before no longer fit.
ProductItem* ProductContainerBase::TakeOut(size_t index) {
    ProductItem* item = products[index].Get();
    products.erase(products.begin() + static_cast<std::ptrdiff_t>(index));
    if (item) {
        item->GetTransform().SetParent(nullptr, true);
        item->mHolder.Reset();
        // A promise made in this container does not follow the product into the next one.
        item->reservedFor.Reset();
    }
    // `item` is null when the entry's product was already destroyed. The entry is still removed
    // and saved, so overrides of this hook must accept null.
    ProductUsed(item);
    Refresh();
    return item;
}

// Tests the same conditions as `ReserveProduct` by kind, so true means that a reservation made
// right now would succeed.
bool ProductContainerBase::HasProduct(const ProductDefinitionBase* definition) {
    return std::any_of(products.begin(), products.end(), [definition](const Ref<ProductItem>& entry) {
        const ProductItem* item = entry.Get();
        return item && item->definition == definition && !item->IsReserved();
    });
}

// An override that does not call this version has to save by itself, or the change is not stored;
// the same holds for `ProductUsed`.
void ProductContainerBase::ProductPulled(ProductItem* product) {
    static_cast<void>(product);
    Save();
}

void ProductContainerBase::ProductUsed(ProductItem* product) {
    static_cast<void>(product);
    Save();
}

// Bypasses `TakeOut`: `ProductUsed` is not called per product, and one save covers the whole
// emptying.
void ProductContainerBase::DestroyAllProducts() {
    World* world = GetWorld();
    for (const Ref<ProductItem>& entry : products) {
        if (ProductItem* item = entry.Get()) {
            item->mHolder.Reset();
            if (world)
                world->Destroy(&item->GetGameObject());
        }
    }
    products.clear();
    Save();
    Refresh();
}

void ProductContainerBase::Refresh() {
    // Dead entries go first, so that the layout and the count on the label cover living products
    // alone.
    DropDeadProducts();
    if (ProductContainerSequencerBase* sequencer = Sequencer()) {
        sequencer->Reorder();
    } else if (!mReportedNoSequencer) {
        // `Refresh` runs on every change, so the flag limits the error to one per container.
        mReportedNoSequencer = true;
        GetLog().Error("[TARN] Product container '" + GetGameObject().Name() +
                       "' has no sequencer on its object: capacity 0, no layout");
    }
    if (ProductCapacityCanvasBase* label = productCapacityCanvas.Get())
        label->SetText(ProductCount(), Capacity());
}

void ProductContainerBase::DropDeadProducts() {
    std::erase_if(products, [](const Ref<ProductItem>& entry) { return !entry.Alive(); });
}

// For subclasses that empty the list themselves, as `ProductContainer` does; removing the list
// entry remains the caller's part.
void ProductContainerBase::ForgetHolder(ProductItem& product) {
    product.mHolder.Reset();
}
