#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class GameObject;
class Process;
}  // namespace platform

/// Keeps the driller garage on its object locked until the forklift has delivered its second pallet.
class PaletteCheck : public platform::Component {
public:
    static constexpr const char* kPaletteCarriedKey = "IsPaletteCarried";
    /// The camera visit after the garage, when the scene has one.
    static constexpr const char* kPetrolLookPointName = "PetrolLookPoint";

    /// Shown over the locked garage.
    platform::Ref<platform::GameObject> lockedPlane;

    /// Whether the pallets have been carried in this game, as the store says.
    static bool isCompleted(platform::Process& process);
    /// The same, for the process this check runs in (false outside one).
    bool isCompleted() const;
    /// Marks the pallets carried, for the whole game.
    static void Complete(platform::Process& process);
    /// The same, for the process this check runs in.
    void Complete();

    /// Unlocks at once when done, else checks once a second and then shows the garage.
    void OnFirstEnable() override;

private:
    platform::Routine WaitForPalettesCR();
    void UnlockGarage();
};
