#pragma once

#include <string>
#include <vector>

#include "construction/i_indexed_machine.h"
#include "construction/i_upgradable.h"
#include "platform/animation/animator.h"
#include "platform/core/handle.h"
#include "platform/media/particle_effect.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

class ProductContainer;
class ProductDefinition;
class RoboticArm;

/// One output machine along the barrel-filling arm's conveyor: it asks the arm for empty barrels, fills
/// them and sets the full ones onto its pallets. Three pipe levels make the filling faster. Its barrel
/// count and pipe level are stored under its object's name.
class OutputMachine : public platform::Component, public IUpgradable, public IIndexedMachine {
public:
    /// Position along the conveyor, 0 nearest; set by the site that builds the machine.
    int index = 0;
    /// The barrel's six way points here.
    std::vector<platform::Ref<platform::Transform>> machineNodes;
    /// The knocker that pushes a barrel off the conveyor, and its two local rotations.
    platform::Ref<platform::GameObject> machineHandle;
    platform::Ref<platform::Transform> machineHandleHitTransform;
    platform::Ref<platform::Transform> machineHandleIdleTransform;
    /// The active pipe model's animator: "PumpTrigger" when a barrel reaches the filling point.
    platform::Ref<platform::Animator> pumpAnimator;
    platform::Ref<platform::ParticleEffect> oilDropFx;
    /// No barrel request outstanding.
    bool canRequest = true;
    /// The pallet stack beside the machine; the last is being loaded.
    platform::Ref<ProductContainer> palletteContainer;
    platform::Ref<ProductDefinition> palletteDefinition;
    platform::Ref<ProductDefinition> fullBarrelDefinition;
    /// One pipe model per level.
    std::vector<platform::Ref<platform::GameObject>> oilPipes;
    platform::Ref<platform::ParticleEffect> confettiFx;
    /// Found at start.
    platform::Ref<RoboticArm> roboticArm;
    /// Per pipe level; set at start.
    std::vector<float> laneStartToPumpTimes{6.0f, 4.0f, 0.5f};
    std::vector<float> oilDropStartTimes{5.5f, 3.5f, 0.4f};
    std::vector<float> oilDropEndTimes{1.5f, 1.0f, 0.3f};
    std::vector<float> pumpToEndTimes{3.0f, 2.0f, 1.0f};
    /// Limit on full barrels held; requests stop one below it.
    int outputBarrelCapacity = 30;

    static constexpr int kTopLevel = 2;
    static constexpr int kStartBarrels = 12;
    static constexpr double kRequestInterval = 0.3;

    /// Full barrels standing on the pallets, clamped to [0, 2 × outputBarrelCapacity] at read.
    int barrelCount();
    void SetBarrelCount(int value);
    /// The pipe level, clamped to [0, 2] at read.
    int PipeLevel();
    /// `list` at the current pipe level; 0 for a list too short.
    float AtLevel(const std::vector<float>& list);

    void SetIndex(int value) override { index = value; }
    /// A loaded pallet is being taken with `barrelOnPallette` barrels.
    void PalletteGrabbedCallback(int barrelOnPallette);
    void Upgrade() override;
    void LoadUpgrades() override;

    void OnFirstEnable() override;

private:
    platform::Routine RequestLoop();
    /// The key with `suffix`, worked out once: the request loop reads the store every cycle.
    const std::string& Key(std::string& cached, std::string_view suffix) const;

    mutable std::string mCountKey;
    mutable std::string mLevelKey;
    bool mReportedCount = false;
    bool mReportedLevel = false;
};
