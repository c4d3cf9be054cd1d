#include "factories/pallette_factory_sequencer.h"

#include "building_tree/building_base.h"
#include "factories/stored_value.h"
#include "frame/storage_keys.h"
#include "platform/scene/game_object.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

std::string PalletteFactorySequencer::CountKey() const {
    return _storageKey.empty() ? std::string() : StorageKeys::SequencerCount(_storageKey, unique_name);
}

void PalletteFactorySequencer::OnFirstEnable() {
    FactorySequencer::OnFirstEnable();
    const std::string& name = GetGameObject().Name();
    if (const BuildingBase* building = GetComponentInParent<BuildingBase>()) {
        _storageKey = StorageKeys::Scoped(building, name);
    } else {
        _storageKey = name;
        if (saveData)
            WarnAbout(*this, "is not inside a building; its stack count is stored under its bare name");
    }
    if (!saveData)
        return;
    ProductContainerBase* container = Container();
    if (!definition || !container) {
        WarnAbout(*this, definition ? "saves a stack but has no container beside it"
                                    : "saves a stack count but has no definition to recreate it from");
        return;
    }
    // Scene files are refused this pairing; a stack put together in code still must not add its count to
    // what the container restored itself.
    if (container->isPermanent) {
        WarnAbout(*this,
                  "saves its count beside a permanent container, which restores its products itself: the "
                  "count is not restored, or the stock would double at every start");
        return;
    }
    const int count = ReadStoredInt(*this, CountKey(), 0, 0, std::max(0, capacity), mReportedCount);
    // The pulls rebuild the stored count and must not rewrite it: a clamped value stays stored as it was
    // until the stack really changes.
    mRestoring = true;
    for (int i = 0; i < count; ++i) {
        if (ProductItem* item = definition->Generate(GetTransform()))
            container->Pull(item, nullptr);
    }
    mRestoring = false;
}

void PalletteFactorySequencer::Reorder() {
    FactorySequencer::Reorder();
    if (!saveData || mRestoring || _storageKey.empty())
        return;
    if (ProductContainerBase* container = Container())
        WriteStoredInt(*this, CountKey(), container->ProductCount());
}
