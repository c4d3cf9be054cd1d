#pragma once

#include <deque>
#include <vector>

#include "factories/barrel_arm.h"
#include "platform/animation/animator.h"
#include "platform/core/block_cache.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class InholeProductContainer;
class OilTank;
class OutputMachine;
class ProductDefinition;
class ProductItem;

/// The barrel-filling arm: it takes empty barrels from its input hole and sends each down the conveyor to
/// the output machine that asked for it, where the barrel is filled with oil from the tank and set onto a
/// pallet. The work loop is the arm's animation; its events call Grab and Release.
class RoboticArm : public BarrelArm {
public:
    /// Registered machines, by index.
    std::vector<platform::Ref<OutputMachine>> outputMachines;
    /// The head of the conveyor.
    platform::Ref<platform::Transform> startTransform;
    platform::Ref<OilTank> tank;
    /// The empty pallet made when a machine's pallet is full.
    platform::Ref<ProductDefinition> palletteDefinition;
    /// Conveyor segments; segment k leads to the machine with index k.
    std::vector<platform::Ref<platform::GameObject>> mainLaneParts;
    /// Conveyor travel time per segment.
    float mainLaneConstantTimePerLane = 1.0f;
    /// Indices of machines waiting for a barrel, first queued first. Requests come and go all through
    /// play, so the queue's blocks come from the block cache.
    using RequestQueue = std::deque<int, platform::BlockAllocator<int>>;
    RequestQueue productionRequestIndexQueue;

    static constexpr const char* kCameraTourKey = "CameraZoomForCraneArea";

    /// A request is queued and the tank's unpromised oil covers one barrel.
    bool ProductionAvailable();
    /// Queues the index of the first registered machine that may ask.
    void RequestProduction();
    /// Registers a machine: the conveyor up to it is switched on.
    void AddOutputMachine(OutputMachine* machine);
    /// Barrels grabbed that have not yet taken their request.
    int BarrelsInFlight() const { return mInFlight; }

    /// Takes the top barrel of the hole into the hand, while a request has no barrel yet and the oil for it
    /// can be promised; nothing while the hand holds one or the top barrel still flies.
    void Grab() override;
    /// Sends the barrel in the hand down the line.
    void Release() override;

    void OnFirstEnable() override;

protected:
    /// Production is available and a barrel waits.
    bool HasWork() override;
    /// Writes "HOOP".
    void OnWorkFound() override;

private:
    platform::Routine FillingLine(platform::Ref<ProductItem> barrel);
    /// Ends a barrel's way early: its oil is freed, the barrel goes, with a warning.
    void Drop(platform::Ref<ProductItem>& barrel, bool reserved, const char* why);
    void CameraTour();

    int mInFlight = 0;
};
