/*
 * Runs a machine that turns stored oil into tires and stacks them on pallets. Delivered barrels
 * raise the tank's volume, while a looping routine spends a fixed amount per cycle, slides a new
 * tire to its end point and loads it on a pallet. Volume, level and tire count are read back from
 * the store at each use, so the loop, the upgrades and the pallet pickups meet there. On first
 * enable the pallets are rebuilt and the level's settings applied before the loop starts.
 */
#include "factories/tire_factory.h"

#include <algorithm>

#include "factories/pallet_stack.h"
#include "factories/pallette.h"
#include "factories/stored_value.h"
#include "frame/storage_keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_capacity_canvas.h"
#include "products/product_container.h"

using namespace platform;

namespace {

// Gives null for an index outside the list, so a level without an animator leaves none selected
// and the null checks at the points of use skip it.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get()
                                                                  : nullptr;
}

}  // namespace

const std::string& TireFactory::Key(std::string& cached, std::string_view suffix) {
    // An empty string marks a key not built yet, so each key needs a cache member of its own.
    if (cached.empty())
        cached = StorageKeys::WithSuffix(StorageKey(), suffix);
    return cached;
}

int TireFactory::currentVolume() {
    // The tank is not capped by GiveBarrel, so only a negative or absurd amount is damage: the top level's
    // capacity bounds it.
    const int most =
        oilMaxVolumes.empty() ? maxVolume : *std::max_element(oilMaxVolumes.begin(), oilMaxVolumes.end());
    // At level 0 the bound is still 2000, not 500, so a tank that a barrel took from 500 to 510
    // reads back as 510.
    return ReadStoredInt(*this, Key(mVolumeKey, StorageKeys::kFactoryTankVolumeSuffix), 0, 0,
                         std::max(most, maxVolume), mReportedVolume);
}

void TireFactory::SetCurrentVolume(int value) {
    WriteStoredInt(*this, Key(mVolumeKey, StorageKeys::kFactoryTankVolumeSuffix), value);
    // Must follow the write: it reads the volume back from the store and would otherwise show the
    // old amount.
    UpdateOilWeight();
}

int TireFactory::Level() {
    return ReadStoredInt(*this, Key(mLevelKey, StorageKeys::kOilTankLevelSuffix), 0, 0, kTopLevel,
                         mReportedLevel);
}

int TireFactory::TireCount() {
    ProductContainer* stack = palletteContainer.Get();
    // A missing stack, or one of capacity 0, counts as one pallet, so the bound does not drop to
    // zero.
    const int most = PalletStack::kRebuiltPerPallet * std::max(stack ? stack->Capacity() : 0, 1);
    return ReadStoredInt(*this, Key(mCountKey, StorageKeys::kBarrelCountSuffix), 0, 0, most, mReportedCount);
}

void TireFactory::SetTireCount(int value) {
    WriteStoredInt(*this, Key(mCountKey, StorageKeys::kBarrelCountSuffix), value);
}

void TireFactory::toggleInteraction(bool state) {
    const auto slide = [state](GameObject* door, Transform* open, Transform* closed) {
        Transform* to = state ? open : closed;
        // The marker's local position becomes the door's own, so both need the same parent space.
        if (door && to)
            TweenLocalMove(door->GetTransform(), to->LocalPosition(), 0.4).SetEase(Ease::InSine);
    };
    slide(rightDoor.Get(), rightDoorOpenTransform.Get(), rightDoorClosedTransform.Get());
    slide(leftDoor.Get(), leftDoorOpenTransform.Get(), leftDoorClosedTransform.Get());
}

void TireFactory::GiveBarrel(ProductItem* greenBarrel) {
    if (!greenBarrel)
        return;
    // An earlier tween still running would compete with the move into the hole.
    KillTweens(greenBarrel->GetTransform());
    // The oil counts at once and does not depend on the barrel's animation finishing.
    SetCurrentVolume(currentVolume() + oilPerBarrel);
    StartRoutine(Deliver(greenBarrel));
}

Routine TireFactory::Deliver(Ref<ProductItem> barrel) {
    constexpr double kIntoHole = 0.8;
    if (const Transform* hole = holeBarrelTransform.Get())
        TweenMove(barrel->GetTransform(), hole->Position(), kIntoHole);
    co_await wait::Seconds{kIntoHole};
    // The barrel may have been destroyed during the wait, so its handle is tested again.
    if (barrel) {
        if (World* world = GetWorld())
            world->Destroy(&barrel->GetGameObject());
    }
}

void TireFactory::UpdateOilWeight() {
    const int volume = currentVolume();
    if (Animator* animator = _currentAnimator.Get()) {
        // The casts keep the fraction: 250 of 500 gives 0.5, where integer division would give 0.
        const float fill = maxVolume > 0 ? static_cast<float>(volume) / static_cast<float>(maxVolume) : 0.0f;
        animator->SetLayerWeight(1, fill);
    }
    if (ProductCapacityCanvas* canvas = _productCapacityCanvas.Get())
        canvas->SetText(volume, maxVolume);
}

void TireFactory::PalletteGrabbedCallback(int barrelOnPallette) {
    // With 14 tires stored and 8 taken away, 6 remain for the next rebuild.
    SetTireCount(TireCount() - barrelOnPallette);
    if (ProductContainer* stack = palletteContainer.Get())
        PalletStack::ReplaceIfLast(*stack, palletteDefinition.Get());
}

void TireFactory::Upgrade() {
    const int level = Level();
    if (level >= kTopLevel)
        return;
    // Stored before LoadUpgrades runs, since that reads the level back.
    WriteStoredInt(*this, Key(mLevelKey, StorageKeys::kOilTankLevelSuffix), level + 1);
    if (ParticleEffect* confetti = confettiFx.Get())
        confetti->Play();
    LoadUpgrades();
}

void TireFactory::LoadUpgrades() {
    const int level = Level();
    for (size_t i = 0; i < tireFactories.size(); ++i) {
        if (GameObject* model = tireFactories[i].Get())
            model->SetActive(static_cast<int>(i) == level);
    }
    // A level beyond the table keeps the previous capacity.
    if (level < static_cast<int>(oilMaxVolumes.size()))
        maxVolume = oilMaxVolumes[static_cast<size_t>(level)];
    _currentAnimator = At(tankAnimators, level);
    _factoryCurrentAnimator = At(factoryAnimators, level);
    // Comes last because it uses the new capacity and animator: 500 of 500 becomes 500 of 1000, so
    // the weight falls from 1 to 0.5.
    UpdateOilWeight();
}

void TireFactory::OnFirstEnable() {
    StorableBehaviour::OnFirstEnable();
    // Replaces whatever the lists held; LoadUpgrades below takes the capacity from here.
    oilMaxVolumes = {500, 1000, 2000};
    productionIntervals = {10.0f, 6.0f, 3.0f};
    if (ProductContainer* stack = palletteContainer.Get(); stack && palletteDefinition && tireDefinition)
        PalletStack::Rebuild(*stack, *palletteDefinition, *tireDefinition, TireCount());
    LoadUpgrades();
    StartRoutine(ProductionLoop());
}

Routine TireFactory::ProductionLoop() {
    while (true) {
        // Picked anew each cycle, so an upgrade made during one changes the pause from the next.
        const double pause = productionIntervals[static_cast<size_t>(
            std::clamp(Level(), 0, static_cast<int>(productionIntervals.size()) - 1))];
        // A full stack waits for the forklift: a tire made then would have no pallet, and its count a
        // tire the stock cannot be rebuilt with.
        const bool stackFull = palletteContainer && !PalletStack::HasRoom(*palletteContainer);
        if (currentVolume() < oilPerBarrel || !tireDefinition || stackFull) {
            co_await wait::Seconds{pause};
            continue;
        }
        // No wait lies between the check and this line, so the oil checked is still there to
        // spend.
        SetCurrentVolume(currentVolume() - oilPerBarrel);
        Ref<ProductItem> tire;
        if (Transform* start = tireStartTransform.Get()) {
            tire = tireDefinition->Generate(*start);
            if (tire) {
                tire->GetTransform().SetParent(nullptr);
                tire->GetTransform().SetPosition(start->Position());
                if (const Transform* end = tireEndTransform.Get())
                    TweenMove(tire->GetTransform(), end->Position(), 1.0);
            }
        }
        if (Animator* animator = _factoryCurrentAnimator.Get())
            animator->SetTrigger("DoAction");
        // Lasts as long as the tire's move, so it arrives before a pallet is readied.
        co_await wait::Seconds{1.0};
        bool replacedFull = false;
        if (palletteContainer && palletteDefinition)
            PalletStack::ForNext(*palletteContainer, *palletteDefinition, replacedFull);
        co_await wait::Seconds{0.1};
        SetTireCount(TireCount() + 1);
        if (tire) {
            // The pallet readied may have been taken during the short wait: the tire goes onto the top one.
            Pallette* pallet = nullptr;
            if (palletteContainer && palletteDefinition)
                pallet = PalletStack::ForNext(*palletteContainer, *palletteDefinition, replacedFull);
            if (pallet)
                PalletStack::Load(*pallet, *tire);
            else if (World* world = GetWorld())
                world->Destroy(&tire->GetGameObject());
        }
        // A full cycle takes 1.0 + 0.1 + pause: 11.1 seconds at level 0, 4.1 at level 2.
        co_await wait::Seconds{pause};
    }
}
