#pragma once

#include "factories/pallette.h"

class RoboticArmPlastic;

/// The plastic arm's pallet: it unloads its rolls by itself at the plastic drop zone.
class PlasticPallette : public Pallette {
public:
    /// The arm that made the pallet; none for a pallet authored in a scene.
    platform::Ref<RoboticArmPlastic> roboticArmPlastic;

    /// Seconds between two rolls moved into the drop zone, and of the final shrink.
    static constexpr double kUnloadStep = 0.03;
    static constexpr double kShrinkDuration = 0.7;

    /// At "DropZonePlastic": moves every roll into the zone's container, then shrinks and goes, taken out
    /// of whatever container still lists it. Once per pallet.
    platform::Routine ContactReaction(platform::Ref<platform::GameObject> other) override;
    /// Shrinks the capacity label and has the arm put a new pallet in place.
    void PalletteGrabbed() override;

private:
    /// Takes the pallet out of the container that holds it, if any.
    void LeaveHolder();

    bool mUnloading = false;
};
