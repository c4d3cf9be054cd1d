#pragma once

#include <cstdint>
#include <vector>

#include "construction/i_upgradable.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class Image;
class ParticleEffect;
class Transform;
}  // namespace platform

class Driller;
class OilTank;
class ProductCapacityCanvas;

/// One hose socket of the tank. Its index in the tank's `connections` is its slot id.
struct OilTankDrillerConnection {
    /// The socket; a plugged hose end becomes its child.
    platform::Ref<platform::Transform> tankSlot;
    /// The rig plugged in here; none while the socket is free. Not stored: rebuilt by the rigs at start.
    platform::Ref<Driller> driller;

    /// This record's index in `owner.connections`; -1 when it is not one of them.
    int GetIndex(const OilTank& owner) const;
};

/// The store between the rigs and the factories: draws one unit per plugged rig per cycle, holds 500, 1000
/// or 2000 by level, and warns "OIL LOW" once each time it drops below 40 (re-armed at 100).
class OilTank : public platform::Component, public IUpgradable {
public:
    static constexpr const char* kCurrentVolumeKey = "OilTankCurrentVolume";
    static constexpr const char* kLevelKey = "OilTankLevel";
    /// Remote value: oil the tank adds by itself each cycle.
    static constexpr const char* kIdleFlowKey = "balancing-hitchance-diff0";
    static constexpr int32_t kStartVolume = 500;
    /// Below this the tank warns.
    static constexpr int32_t kLowVolume = 40;
    /// At or above this the warning is armed again.
    static constexpr int32_t kRefilledVolume = 100;
    static constexpr int32_t kMaxLevel = 2;
    /// Pause after a rig gave oil, and between cycles, seconds.
    static constexpr double kPerPipeSeconds = 0.1;
    static constexpr double kCycleSeconds = 1.0;

    /// The sockets, in slot order.
    std::vector<OilTankDrillerConnection> connections;
    /// Capacity by level.
    std::vector<int32_t> _tankVolumes{500, 1000, 2000};
    /// The current level's capacity.
    int32_t maxVolume = 500;
    /// Oil moved per pull from one rig.
    int32_t volumeTransferPerPipe = 1;
    /// Exclamation mark over the tank; may be none.
    platform::Ref<platform::GameObject> exclamationCanvas;
    /// One model per level; only the current one is active.
    std::vector<platform::Ref<platform::GameObject>> oilTanks;
    /// Shows the volume beside the capacity; the first among the children at start.
    platform::Ref<ProductCapacityCanvas> _productCapacityCanvas;
    /// One per level; layer 1's weight shows the fill.
    std::vector<platform::Ref<platform::Animator>> _tankAnimators;
    platform::Ref<platform::Animator> _currentAnimator;
    /// Played on upgrade; may be none.
    platform::Ref<platform::ParticleEffect> confettiFx;
    /// Oil promised to barrels being filled; not stored.
    int32_t _reservedVolume = 0;
    /// The HUD gauge's exclamation and fill, taken from the HUD at start.
    platform::Ref<platform::GameObject> TankExclamation;
    platform::Ref<platform::Image> TankUIFill;
    /// Oil added by itself each cycle, from the remote value (clamped to [0, maxVolume] when used).
    int32_t r_idleFlowVolume = 0;

    /// The oil in the tank.
    int32_t CurrentVolume() const { return mCurrentVolume; }
    /// The tank's level, 0..2.
    int32_t Level() const { return mLevel; }
    /// True while the low-oil mark is shown.
    bool LowOilMarked() const { return mLowMarked; }

    /// Adds oil, never beyond `maxVolume` nor below 0; stores it and refreshes the displays.
    void AddVolume(int64_t volume);
    /// Removes oil, never below 0; stores it and refreshes the displays.
    void UseVolume(int64_t volume);
    /// True when the oil not yet promised covers `volume`.
    bool CanReserveVolume(int32_t volume) const;
    void ReserveVolume(int32_t volume);
    void UnReserveVolume(int32_t volume);
    /// Puts `driller` into the first free socket and returns it; none when all are taken (or no rig).
    OilTankDrillerConnection* Connect(Driller* driller);
    /// Fill displays and the low-oil warning.
    void UpdateOilWeight();
    /// One level up (confetti), nothing at the top.
    void Upgrade() override;
    /// Applies the current level: model, capacity, animator, displays.
    void LoadUpgrades() override;

    /// Reads the remote idle flow.
    void OnCreate() override;
    /// Restores volume and level, wires the HUD and starts the pumping cycle.
    void OnFirstEnable() override;
    /// A player carrying hoses plugs them in.
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Routine PumpCR();
    /// `value` clamped to the capacity (0 without one).
    int32_t ClampVolume(int64_t value) const;
    void SetCurrentVolume(int32_t volume);
    void ShowLevelModel();
    void SetLowMark(bool shown);

    int32_t mCurrentVolume = kStartVolume;
    int32_t mLevel = 0;
    bool mLowMarked = false;
    bool mRestored = false;
};
