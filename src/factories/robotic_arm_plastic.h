#pragma once

#include <string>

#include "factories/barrel_arm.h"
#include "platform/animation/animator.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class InholeProductContainer;
class PlasticPallette;
class ProductContainer;
class ProductDefinition;
class ProductItem;

/// The plastic arm: it empties barrels from its input hole into a small tank of its own, and its machine
/// turns the tank's oil into plastic rolls laid on a plastic pallet. The work loop is the arm's animation;
/// its events call Grab and Release.
class RoboticArmPlastic : public BarrelArm {
public:
    platform::Ref<ProductDefinition> plasticRollDefinition;
    /// Parent of a new roll.
    platform::Ref<platform::GameObject> plasticMachine;
    platform::Ref<platform::Transform> plasticRollInitTransform;
    platform::Ref<platform::Transform> plasticRollBeltEndTransform;
    platform::Ref<platform::GameObject> plasticMachineDoor;
    platform::Ref<platform::Transform> plasticMachineDoorOpenTransform;
    platform::Ref<platform::Transform> plasticMachineDoorClosedTransform;
    /// A new plastic pallet.
    platform::Ref<platform::GameObject> palletteTemplate;
    platform::Ref<platform::Transform> palletteGenTransform;
    /// The current pallet.
    platform::Ref<PlasticPallette> pallette;
    /// Where rolls are laid: the current pallet's load.
    platform::Ref<ProductContainer> palletteContainer;
    /// The small tank: layer 1 weight shows its fill.
    platform::Ref<platform::Animator> oilTankFillAnimator;
    /// Capacity of the small tank.
    int maxVolume = 200;

    /// Oil one roll takes.
    static constexpr int kOilPerRoll = 20;
    /// Seconds between two production checks.
    static constexpr double kProductionPause = 5.0;

    /// The oil in the small tank, clamped to [0, maxVolume] at read.
    int CurrentVolume();
    void SetCurrentVolume(int value);

    /// Takes the top barrel of the hole into the hand; nothing while the hand holds one, the hole is
    /// empty, the tank is full or the top barrel still flies.
    void Grab() override;
    /// Empties the barrel in the hand into the small tank.
    void Release() override;
    /// Puts a new plastic pallet in place of the one being taken.
    void PalletteGrabbedCallback();
    /// Layer 1 weight of the small tank's animator = fill fraction.
    void UpdateOilWeight();

    void OnFirstEnable() override;

protected:
    /// A barrel waits and the small tank has room.
    bool HasWork() override;

private:
    platform::Routine Production();
    platform::Routine Empty(platform::Ref<ProductItem> barrel);
    /// Worked out once: the loops read the store every cycle.
    const std::string& VolumeKey();

    std::string mVolumeKey;
    bool mReportedVolume = false;
};
