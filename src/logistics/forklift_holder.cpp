/*
 * Loads and unloads the forks as the forklift touches tagged zones. OnTriggerEnter picks a routine
 * by tag: PalletStackCR takes goods from a stack, while the zone routines each fill an Unloading
 * with callbacks and hand it to UnloadCR, which does the moving. Several routines can run at once
 * on the same forks, so they hold handles across waits and look again before moving anything.
 * mDropZoneInteracting links the trigger events to DropZoneCR, and leaving the zone ends that
 * unloading between pallets.
 */
#include "logistics/forklift_holder.h"

#include <vector>

#include <fmt/format.h>

#include "factories/output_machine.h"
#include "factories/pallette.h"
#include "factories/tire_factory.h"
#include "frame/ad_service.h"
#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "fuel/gas_station.h"
#include "oilfield/palette_check.h"
#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/media/haptics.h"
#include "platform/physics/collider.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/store/preferences_store.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container.h"

using namespace platform;

namespace {

// Pauses and shrink times are in seconds; the pauses space out single moves so that goods travel
// one by one.
constexpr float kBarrelPause = 0.05f;
constexpr float kZonePause = 0.1f;
constexpr float kPalletTakePause = 0.2f;
constexpr float kStackPalletShrink = 0.4f;

/// The pallet component of a product on the forks or in a stack; none for a loose product.
Pallette* PalletOf(ProductItem* item) {
    // Accepts null, so callers can pass a handle's Get() directly.
    return item ? item->GetComponent<Pallette>() : nullptr;
}

/// Handles to the products of `container`, top first: what a routine works through across its waits.
ProductList TopFirst(const ProductContainerBase& container) {
    // A reversed copy, because removing products changes the container's own list while a routine
    // is still looping. Handles in the copy may be empty by the time they are reached.
    return ProductList(container.products.rbegin(), container.products.rend());
}

bool HasRoom(ProductContainerBase& container) {
    // Strictly less: a container of capacity 4 has room at 3 and none at 4.
    return container.ProductCount() < container.Capacity();
}

/// Whether `item` still lies in `container`.
bool Holds(const ProductContainerBase& container, const ProductItem* item) {
    for (const Ref<ProductItem>& held : container.products) {
        // Compares identity and not kind, so another product of the same definition does not
        // count.
        if (held.Get() == item)
            return true;
    }
    return false;
}

}  // namespace

// This number comes from the preferences, not from the forks. CountDeliveredPallet raises it when
// a pallet is unloaded at a general drop zone.
int32_t ForkliftHolder::CarriedPallette() const {
    Process* process = GetProcess();
    return process ? process->Prefs().GetInt(kCarriedPalletteKey) : 0;
}

void ForkliftHolder::SetCarriedPallette(int32_t count) const {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kCarriedPalletteKey, count);
}

// The zone routines ask this before an interstitial, so touching a zone with empty forks shows
// none.
bool ForkliftHolder::CarriesPallet() {
    const ProductContainer* forks = forkliftPalletteContainer.Get();
    return forks && forks->ProductCount() > 0;
}

bool ForkliftHolder::OnForks(const ProductItem& pallet) const {
    const ProductContainer* forks = forkliftPalletteContainer.Get();
    return forks && Holds(*forks, &pallet);
}

// Searches in list order and returns the load of the first pallet that is not full. If all are
// full it returns the last one's load, so callers must still test HasRoom; null means there is no
// pallet with a load.
ProductContainerBase* ForkliftHolder::FirstPalletWithRoom() {
    ProductContainer* forks = forkliftPalletteContainer.Get();
    if (!forks)
        return nullptr;
    ProductContainerBase* top = nullptr;
    for (const Ref<ProductItem>& held : forks->products) {
        Pallette* pallet = PalletOf(held.Get());
        ProductContainerBase* load = pallet ? pallet->Load() : nullptr;
        if (!load)
            continue;
        if (HasRoom(*load))
            return load;
        // Remembered as the fallback. With two full pallets, the second one's load is returned.
        top = load;
    }
    return top;
}

// Tags are tested in order and one match is acted on. Each contact starts its own routine, even if
// an earlier one is still working.
void ForkliftHolder::OnTriggerEnter(Collider& other) {
    GameObject& zone = other.GetGameObject();
    if (zone.CompareTag("Pallette")) {
        if (ProductContainerBase* stack = ZoneContainer(zone, "Pallette"))
            StartRoutine(PalletStackCR(stack));
    } else if (zone.CompareTag("GasDropZone")) {
        StartRoutine(GasDropZoneCR(&zone));
    } else if (zone.CompareTag("TireFactory")) {
        StartRoutine(TireFactoryCR(&zone));
    } else if (zone.CompareTag("DropZonePlastic")) {
        if (ProductContainerBase* target = ZoneContainer(zone, "DropZonePlastic"))
            StartRoutine(PlasticDropZoneCR(target));
    } else if (zone.CompareTag("DropZone")) {
        // Set before the routine starts, because DropZoneCR checks it ahead of its first pallet.
        mDropZoneInteracting = true;
        if (ProductContainerBase* target = ZoneContainer(zone, "DropZone"))
            StartRoutine(DropZoneCR(target));
    }
}

// Clearing the flag stops DropZoneCR before its next pallet. The gas, tire and plastic routines
// set no such condition and carry on after the contact ends.
void ForkliftHolder::OnTriggerExit(Collider& other) {
    GameObject& zone = other.GetGameObject();
    if (zone.CompareTag("DropZone")) {
        mDropZoneInteracting = false;
    } else if (zone.CompareTag("TireFactory")) {
        // Pairs with the toggleInteraction(true) made in TireFactoryCR.
        if (TireFactory* factory = zone.GetComponent<TireFactory>())
            factory->toggleInteraction(false);
    }
}

ProductContainerBase* ForkliftHolder::ZoneContainer(GameObject& zone, const char* tag) {
    if (auto* container = zone.GetComponent<ProductContainerBase>())
        return container;
    ReportMissing(zone, tag, "ProductContainer");
    return nullptr;
}

void ForkliftHolder::ReportMissing(const GameObject& zone, const char* tag, const char* what) {
    // One flag covers all zones and tags, so after the first report other misconfigured zones are
    // skipped silently.
    if (mReportedMissing)
        return;
    mReportedMissing = true;
    GetLog().Warning(
        fmt::format("[TARN] '{}' is tagged \"{}\" but has no {}; the forks skip it", zone.Name(), tag, what));
}

// Works in two phases: loose goods first fill the pallets already carried, then whole pallets are
// taken. The stack is held by handle because it may disappear during a wait.
Routine ForkliftHolder::PalletStackCR(Ref<ProductContainerBase> stack) {
    PlayHaptic(*this, HapticKind::Medium);

    // Top up the pallets on the forks from the stack's last pallet, pallet after pallet.
    ProductContainerBase* source = stack.Get();
    if (CarriesPallet() && source && source->ProductCount() > 0) {
        // Topping up draws from the top of the stack, while whole pallets are taken from the
        // bottom further down.
        Ref<Pallette> from = PalletOf(source->products.back().Get());
        while (true) {
            ProductContainerBase* target = FirstPalletWithRoom();
            Pallette* fromPallet = from.Get();
            ProductContainerBase* load = fromPallet ? fromPallet->Load() : nullptr;
            // FirstPalletWithRoom may return a full load, so room is tested separately. The same
            // test is repeated after the wait.
            if (!target || !HasRoom(*target) || !load || load->ProductCount() == 0)
                break;
            co_await wait::Seconds{kBarrelPause};
            // Other contacts may have moved things during the wait.
            target = FirstPalletWithRoom();
            fromPallet = from.Get();
            load = fromPallet ? fromPallet->Load() : nullptr;
            if (!target || !HasRoom(*target) || !load || load->ProductCount() == 0)
                break;
            PlayHaptic(*this, HapticKind::Light);
            // Takes the last product, the top of the load.
            ProductItem* barrel = load->UseProduct(load->ProductCount() - 1, &GetGameObject());
            if (!barrel)
                break;
            // The factory the pallet stands under counts its stock: a product topped up onto the forks
            // leaves it, as a whole pallet taken does.
            if (OutputMachine* machine = load->GetComponentInParent<OutputMachine>())
                machine->SetBarrelCount(machine->barrelCount() - 1);
            else if (TireFactory* factory = load->GetComponentInParent<TireFactory>())
                factory->SetTireCount(factory->TireCount() - 1);
            target->Pull(barrel, &GetGameObject());
            PlaySound(stackSound);
            source = stack.Get();
            // An emptied pallet is removed only while another remains in the stack. The last one
            // stays, and the loop then ends because its load is empty.
            if (load->ProductCount() == 0 && source && source->ProductCount() > 1 &&
                PalletOf(source->products.back().Get()) == fromPallet) {
                ProductItem* emptied = source->UseProduct(source->ProductCount() - 1, &GetGameObject());
                // The stack held at least two pallets, so one is left to become the next source.
                from = PalletOf(source->products.back().Get());
                if (emptied) {
                    // The shrink and the delayed destroy use the same duration, so the pallet goes
                    // as it reaches zero size.
                    TweenScale(emptied->GetTransform(), 0.0f, kStackPalletShrink);
                    if (World* world = GetWorld())
                        world->Destroy(&emptied->GetGameObject(), kStackPalletShrink);
                }
            }
        }
    }

    // Then whole pallets, from the bottom of the stack, while the forks have room.
    while (true) {
        ProductContainer* forks = forkliftPalletteContainer.Get();
        source = stack.Get();
        if (!forks || !source || !HasRoom(*forks) || source->ProductCount() == 0)
            break;
        // The front of the list is the bottom of the stack.
        ProductItem* first = source->products.front().Get();
        Pallette* pallet = PalletOf(first);
        // An empty pallet at the bottom ends the loading; it is not skipped in favour of those
        // above.
        if (!pallet || pallet->LoadCount() == 0)
            break;
        GetLog().Info("[TARN][ADS] Pallette res take");
        GetLog().Info("[TARN][ANALYTICS] Pallette res take");
        Interstitial(static_cast<int32_t>(InterstitialPlacement::ResourceTake));
        pallet->PalletteGrabbed();
        // The interstitial and the grab may have changed the stack: take the pallet only if it is still
        // there.
        source = stack.Get();
        forks = forkliftPalletteContainer.Get();
        // `first` is only compared by address here and is not used again until the stack is known
        // to hold it.
        if (!source || !forks || !Holds(*source, first))
            break;
        ProductItem* taken = source->UseProduct(first, &GetGameObject());
        if (!taken)
            break;
        PlaySound(stackSound);
        forks->Pull(taken, &GetGameObject());
        // All conditions are read afresh at the top of the loop after this wait.
        co_await wait::Seconds{kPalletTakePause};
    }
}

// The shared unloading loop. `accepts`, `hasRoom` and `give` must be set; `goOn`, `onPallet`,
// `palletRoom` and `sound` may be left empty. `how` is taken by value so that the callbacks live
// as long as the routine and survive its waits.
Routine ForkliftHolder::UnloadCR(Unloading how) {
    ProductContainer* forks = forkliftPalletteContainer.Get();
    if (!forks)
        co_return;
    for (const Ref<ProductItem>& palletItem : TopFirst(*forks)) {
        // Asked once per pallet, so a pallet already begun is finished.
        if (how.goOn && !how.goOn())
            co_return;
        Pallette* pallet = PalletOf(palletItem.Get());
        ProductContainer* load = pallet ? pallet->Load() : nullptr;
        // Skips pallets that vanished or left the forks since the copy was made, and items that
        // carry no load.
        if (!load || !OnForks(*palletItem.Get()))
            continue;
        const Ref<Pallette> palletRef = pallet;
        // Runs before any product is moved, so the pallet is counted even if none of its products
        // are accepted.
        if (how.onPallet)
            how.onPallet();
        // Without pallet room the pallet is left as it is, even an empty one, but the pause below
        // still applies.
        if (!how.palletRoom || how.palletRoom()) {
            for (const Ref<ProductItem>& product : TopFirst(*load)) {
                const ProductItem* item = product.Get();
                // Tested before the wait, so refused products cost no time.
                if (!item || !how.accepts(item->definition.Get()) || !how.hasRoom())
                    continue;
                co_await wait::Seconds{how.itemPause};
                // Other contacts may have taken the product, or filled the zone, during the wait.
                Pallette* still = palletRef.Get();
                ProductContainer* stillLoad = still ? still->Load() : nullptr;
                // Products can be taken or the zone filled during the pause; such a product is
                // passed over and the loop goes on.
                if (!stillLoad || !Holds(*stillLoad, product.Get()) || !how.hasRoom())
                    continue;
                if (ProductItem* moved = stillLoad->UseProduct(product.Get(), &GetGameObject())) {
                    how.give(*moved);
                    if (how.sound)
                        PlaySound(*how.sound);
                    PlayHaptic(*this, HapticKind::Light);
                }
            }
            // Only an empty pallet is discarded. With three accepted barrels and one refused,
            // LoadCount ends at 1 and the pallet stays on the forks.
            if (ProductItem* done = palletItem.Get();
                done && OnForks(*done) && palletRef && palletRef->LoadCount() == 0)
                DiscardPallet(*done, how.discardSeconds);
        }
        // A zero pause skips the wait entirely, so the next pallet starts in the same turn.
        if (how.palletPause > 0.0f)
            co_await wait::Seconds{how.palletPause};
    }
}

Routine ForkliftHolder::GasDropZoneCR(Ref<GameObject> zone) {
    GasStation* station = zone ? zone->GetComponentInParent<GasStation>() : nullptr;
    if (!station) {
        if (zone)
            ReportMissing(*zone, "GasDropZone", "GasStation above it");
        co_return;
    }
    // A full station is ignored for the whole contact.
    if (!station->HasSpace())
        co_return;
    if (CarriesPallet())
        Interstitial(static_cast<int32_t>(InterstitialPlacement::ResourceGive));
    const Ref<GasStation> target = station;
    // The callbacks capture handles of their own and so do not reach through this component.
    const Ref<ProductDefinition> gas = gasProductDefinition;
    Unloading how;
    // The null test comes first; otherwise a product without a definition would match an unset gas
    // definition.
    how.accepts = [gas](const ProductDefinitionBase* kind) { return kind && kind == gas.Get(); };
    how.hasRoom = [target] { return target && target->CanTakeBarrel(); };
    how.give = [target](ProductItem& barrel) { target->GiveBarrel(&barrel); };
    how.itemPause = kZonePause;
    how.discardSeconds = kZonePause;
    how.palletPause = 0.0f;
    co_await UnloadCR(std::move(how));
}

Routine ForkliftHolder::TireFactoryCR(Ref<GameObject> zone) {
    TireFactory* factory = zone ? zone->GetComponent<TireFactory>() : nullptr;
    if (!factory) {
        if (zone)
            ReportMissing(*zone, "TireFactory", "TireFactory");
        co_return;
    }
    // Switched on before looking at the forks, so arriving with no pallet also counts as
    // interaction.
    factory->toggleInteraction(true);
    if (CarriesPallet())
        Interstitial(static_cast<int32_t>(InterstitialPlacement::ResourceGive));
    const Ref<TireFactory> target = factory;
    const Ref<ProductDefinition> green = greenProductDefinition;
    Unloading how;
    how.accepts = [green](const ProductDefinitionBase* kind) { return kind && kind == green.Get(); };
    how.hasRoom = [target] {
        TireFactory* tires = target.Get();
        // A whole barrel must fit. With a maximum of 100 and 10 per barrel, a volume of 90 is
        // accepted and 95 is refused.
        return tires && tires->maxVolume >= tires->currentVolume() + tires->oilPerBarrel;
    };
    how.give = [target](ProductItem& barrel) { target->GiveBarrel(&barrel); };
    how.itemPause = kZonePause;
    how.discardSeconds = kZonePause;
    how.palletPause = kZonePause;
    // A pointer to this component's member, not a copy of the clip name.
    how.sound = &releaseSound;
    co_await UnloadCR(std::move(how));
}

Routine ForkliftHolder::PlasticDropZoneCR(Ref<ProductContainerBase> zone) {
    const Ref<ProductDefinition> tire = carTireDefinition;
    Unloading how;
    how.accepts = [tire](const ProductDefinitionBase* kind) { return kind && kind == tire.Get(); };
    // Serves both per product and per pallet, so a full zone leaves the remaining pallets
    // untouched.
    const auto room = [zone] { return zone && HasRoom(*zone.Get()); };
    how.hasRoom = room;
    how.palletRoom = room;
    // `zone` is used unchecked because UnloadCR calls `hasRoom` just before `give`, with no wait
    // between.
    how.give = [zone](ProductItem& product) { zone->Pull(&product, nullptr); };
    how.itemPause = kZonePause;
    how.discardSeconds = kZonePause;
    how.palletPause = kZonePause;
    co_await UnloadCR(std::move(how));
}

Routine ForkliftHolder::DropZoneCR(Ref<ProductContainerBase> zone) {
    GetLog().Info("[TARN][ADS] Pallette res placed");
    GetLog().Info("[TARN][ANALYTICS] Pallette res placed");
    if (CarriesPallet())
        Interstitial(static_cast<int32_t>(InterstitialPlacement::ResourceGive));
    // The callbacks run after waits, so they hold the component by handle and test it before use.
    const Ref<ForkliftHolder> self = this;
    const Ref<ProductDefinition> green = greenProductDefinition;
    const Ref<ProductDefinition> red = redProductDefinition;
    const Ref<ProductDefinition> blue = blueProductDefinition;
    Unloading how;
    // Leaving the zone finishes the pallet being worked on and skips the rest.
    how.goOn = [self] { return self && self->mDropZoneInteracting; };
    how.onPallet = [self] {
        if (self)
            self->CountDeliveredPallet();
    };
    // Any of the three barrel kinds is taken; other products stay on their pallet.
    how.accepts = [green, red, blue](const ProductDefinitionBase* kind) {
        return kind && (kind == green.Get() || kind == red.Get() || kind == blue.Get());
    };
    // A general drop zone takes every barrel, room or not.
    how.hasRoom = [zone] { return zone.Alive(); };
    how.give = [zone](ProductItem& barrel) { zone->Pull(&barrel, nullptr); };
    how.itemPause = kBarrelPause;
    how.discardSeconds = kBarrelPause;
    how.palletPause = kBarrelPause;
    how.sound = &releaseSound;
    co_await UnloadCR(std::move(how));
}

void ForkliftHolder::CountDeliveredPallet() {
    // The addition saturates, so the stored count stops at the largest value instead of wrapping
    // to a negative one.
    const int32_t carried = SaturatingAdd(CarriedPallette(), 1);
    SetCarriedPallette(carried);
    Process* process = GetProcess();
    // The first pallet ever counted gives 1 and stops here; the second gives 2 and completes the
    // check.
    if (!process || carried <= 1)
        return;
    // Keeps Complete from being called again for each later pallet.
    if (!PaletteCheck::isCompleted(*process))
        PaletteCheck::Complete(*process);
}

void ForkliftHolder::DiscardPallet(ProductItem& pallet, float seconds) {
    // Off the forks at once: a pallet on its way out is no longer "a pallet with room", and a re-layout
    // of the forks cannot cut its shrink short and leave it behind.
    ProductContainer* forks = forkliftPalletteContainer.Get();
    // Nothing is returned if the pallet is no longer on the forks, and then no tween starts.
    ProductItem* taken = forks ? forks->UseProduct(&pallet, &GetGameObject()) : nullptr;
    if (!taken)
        return;
    // The tween outlives this call, so its callback holds a handle and tests whether the pallet
    // still exists.
    const Ref<ProductItem> leaving = taken;
    TweenScale(taken->GetTransform(), 0.0f, seconds).SetEase(Ease::InBack).OnComplete([leaving] {
        if (ProductItem* gone = leaving.Get()) {
            if (World* world = gone->GetWorld())
                world->Destroy(&gone->GetGameObject());
        }
    });
}

void ForkliftHolder::Interstitial(int32_t placement) {
    // The number must be a value of InterstitialPlacement, since it is cast back unchecked.
    if (Process* process = GetProcess())
        AdService::Of(*process).showInterstitial(static_cast<InterstitialPlacement>(placement));
}

void ForkliftHolder::PlaySound(const std::string& clip) {
    if (TarnAudioSource* source = Lazy::Of(*this).tarnAudioSource.Get(); source && !clip.empty())
        source->PlayOneShot(clip);
}
