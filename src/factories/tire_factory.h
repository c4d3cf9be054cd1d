#pragma once

#include <string>
#include <vector>

#include "construction/i_upgradable.h"
#include "frame/storable_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/core/handle.h"
#include "platform/media/particle_effect.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class ProductCapacityCanvas;
class ProductContainer;
class ProductDefinition;
class ProductItem;

/// Turns the oil of delivered barrels into tires laid on its pallets. Three levels give a bigger tank and
/// a faster loop. Its tank, level and tire count are stored under its key.
class TireFactory : public StorableBehaviour, public IUpgradable {
public:
    platform::Ref<platform::GameObject> rightDoor;
    platform::Ref<platform::GameObject> leftDoor;
    platform::Ref<platform::Transform> rightDoorOpenTransform;
    platform::Ref<platform::Transform> rightDoorClosedTransform;
    platform::Ref<platform::Transform> leftDoorOpenTransform;
    platform::Ref<platform::Transform> leftDoorClosedTransform;
    /// Where a delivered barrel disappears.
    platform::Ref<platform::Transform> holeBarrelTransform;
    /// One model per level.
    std::vector<platform::Ref<platform::GameObject>> tireFactories;
    /// One per level; layer 1's weight shows the tank's fill.
    std::vector<platform::Ref<platform::Animator>> tankAnimators;
    /// One per level; "DoAction" per tire.
    std::vector<platform::Ref<platform::Animator>> factoryAnimators;
    platform::Ref<platform::Animator> _currentAnimator;
    platform::Ref<platform::Animator> _factoryCurrentAnimator;
    platform::Ref<platform::ParticleEffect> confettiFx;
    /// Shows the tank's oil beside its capacity.
    platform::Ref<ProductCapacityCanvas> _productCapacityCanvas;
    /// Tank capacity per level; set at start.
    std::vector<int> oilMaxVolumes{500, 1000, 2000};
    int maxVolume = 500;
    /// Oil per delivered barrel and per tire.
    int oilPerBarrel = 10;
    /// Pause after each tire, per level; set at start.
    std::vector<float> productionIntervals{10.0f, 6.0f, 3.0f};
    /// The pallet stack; the last one is being loaded.
    platform::Ref<ProductContainer> palletteContainer;
    platform::Ref<ProductDefinition> tireDefinition;
    platform::Ref<ProductDefinition> palletteDefinition;
    platform::Ref<platform::Transform> tireStartTransform;
    platform::Ref<platform::Transform> tireEndTransform;

    static constexpr int kTopLevel = 2;

    /// Stored state, each clamped to its range at read (one warning per key).
    int currentVolume();
    void SetCurrentVolume(int value);
    int Level();
    int TireCount();
    void SetTireCount(int value);

    /// Opens (true) or closes the doors.
    void toggleInteraction(bool state);
    /// Takes a green barrel into the tank; the caller checks the room first.
    void GiveBarrel(ProductItem* greenBarrel);
    void UpdateOilWeight();
    /// A loaded pallet is being taken away with `barrelOnPallette` tires.
    void PalletteGrabbedCallback(int barrelOnPallette);
    void Upgrade() override;
    void LoadUpgrades() override;

    void OnFirstEnable() override;

private:
    platform::Routine ProductionLoop();
    platform::Routine Deliver(platform::Ref<ProductItem> barrel);
    /// The key with `suffix`, worked out once: the loops read the store every cycle.
    const std::string& Key(std::string& cached, std::string_view suffix);

    std::string mVolumeKey;
    std::string mLevelKey;
    std::string mCountKey;
    bool mReportedVolume = false;
    bool mReportedLevel = false;
    bool mReportedCount = false;
};
