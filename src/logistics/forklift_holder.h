#pragma once

#include <cstdint>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/inline_function.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routines/routine.h"

class Pallette;
class ProductContainer;
class ProductContainerBase;
class ProductDefinition;
class ProductDefinitionBase;
class ProductItem;

/// The forks: a trigger that loads pallets from pallet stacks and unloads their goods into the zones it
/// touches, throwing each emptied pallet away. Every contact runs its own routine; contacts running at once
/// share the pallets on the forks, so each step checks again that what it takes is still there.
class ForkliftHolder : public platform::Component {
public:
    static constexpr const char* kCarriedPalletteKey = "carriedpallette";

    /// The pallets on the forks, first-loaded first; each pallet's own child container holds its load.
    platform::Ref<ProductContainer> forkliftPalletteContainer;
    /// What the zones accept.
    platform::Ref<ProductDefinition> gasProductDefinition;
    platform::Ref<ProductDefinition> greenProductDefinition;
    platform::Ref<ProductDefinition> redProductDefinition;
    platform::Ref<ProductDefinition> blueProductDefinition;
    platform::Ref<ProductDefinition> carTireDefinition;
    /// `_dropZoneInteracting`: the forks are inside a general drop zone.
    bool mDropZoneInteracting = false;
    std::string stackSound;
    std::string releaseSound;

    /// `_carriedPallette`: pallets unloaded at general drop zones, ever ("carriedpallette").
    int32_t CarriedPallette() const;
    void SetCarriedPallette(int32_t count) const;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// The load of the first pallet on the forks with room, else of the top pallet; none without pallets.
    ProductContainerBase* FirstPalletWithRoom();

private:
    /// How one zone takes products off the pallets: which kinds, whether it has room (asked before each
    /// product and again after the wait), what it does with one, and the pauses.
    // Its callables keep their captured handles inside, and the sound is the holder's own clip name: a
    // zone touched every few seconds makes no heap block.
    struct Unloading {
        platform::InlineFunction<bool(const ProductDefinitionBase*)> accepts;
        platform::InlineFunction<bool()> hasRoom;
        platform::InlineFunction<void(ProductItem&)> give;
        /// Asked before each pallet; none: always. A pallet without room is passed over.
        platform::InlineFunction<bool()> palletRoom;
        /// Asked before each pallet; none: always. False ends the contact's work.
        platform::InlineFunction<bool()> goOn;
        /// Before a pallet on the forks is worked.
        platform::InlineFunction<void()> onPallet;
        float itemPause = 0.1f;
        float discardSeconds = 0.1f;
        float palletPause = 0.1f;
        /// One of the holder's clip fields, played at each product given; none: silent.
        const std::string* sound = nullptr;
    };

    /// Works the pallets on the forks from the top down, each pallet's products from the top down,
    /// throwing away each pallet it empties.
    platform::Routine UnloadCR(Unloading how);
    platform::Routine PalletStackCR(platform::Ref<ProductContainerBase> stack);
    platform::Routine GasDropZoneCR(platform::Ref<platform::GameObject> zone);
    platform::Routine TireFactoryCR(platform::Ref<platform::GameObject> zone);
    platform::Routine PlasticDropZoneCR(platform::Ref<ProductContainerBase> zone);
    platform::Routine DropZoneCR(platform::Ref<ProductContainerBase> zone);

    /// The touched object's container, or none with one log line for the zone.
    ProductContainerBase* ZoneContainer(platform::GameObject& zone, const char* tag);
    bool CarriesPallet();
    /// One more pallet delivered at a general drop zone; the second ever completes the pallet milestone.
    void CountDeliveredPallet();
    /// Takes the pallet off the forks at once and shrinks it away over `seconds`.
    void DiscardPallet(ProductItem& pallet, float seconds);
    void Interstitial(int32_t placement);
    void PlaySound(const std::string& clip);
    /// True while `pallet` is still on the forks.
    bool OnForks(const ProductItem& pallet) const;

    /// Says once that a zone lacks what its tag promises.
    void ReportMissing(const platform::GameObject& zone, const char* tag, const char* what);

    bool mReportedMissing = false;
};
