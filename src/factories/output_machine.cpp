/*
 * Keeps one machine's barrel count and pipe level in the store and asks the robotic arm for
 * barrels. On first enable it registers with the arm, shows the pipe of the stored level and
 * rebuilds the pallets from the stored count, then starts the request loop. The loop queues the
 * machine's index with the arm and clears `canRequest`; the arm's filling line sets it again once
 * the empty barrel has been replaced. The arm also reads the machine's way points and per-level
 * times.
 */
#include "factories/output_machine.h"

#include <algorithm>

#include <fmt/format.h>

#include "factories/pallet_stack.h"
#include "factories/robotic_arm.h"
#include "factories/stored_value.h"
#include "frame/storage_keys.h"
#include "platform/media/haptics.h"
#include "platform/scene/formatted_log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "products/product_container.h"

using namespace platform;

const std::string& OutputMachine::Key(std::string& cached, std::string_view suffix) const {
    // Built from the object's name on first use; a later rename does not change the key.
    if (cached.empty())
        cached = StorageKeys::WithSuffix(GetGameObject().Name(), suffix);
    return cached;
}

int OutputMachine::barrelCount() {
    // With a capacity of 30 the count is held to 0..60; a negative capacity gives 0..0 instead of
    // an upside-down range.
    return ReadStoredInt(*this, Key(mCountKey, StorageKeys::kBarrelCountSuffix), kStartBarrels, 0,
                         2 * std::max(0, outputBarrelCapacity), mReportedCount);
}

void OutputMachine::SetBarrelCount(int value) {
    WriteStoredInt(*this, Key(mCountKey, StorageKeys::kBarrelCountSuffix), value);
}

int OutputMachine::PipeLevel() {
    return ReadStoredInt(*this, Key(mLevelKey, StorageKeys::kPipeLevelSuffix), 0, 0, kTopLevel,
                         mReportedLevel);
}

float OutputMachine::AtLevel(const std::vector<float>& list) {
    // The level is clamped to 0 or more, so the cast cannot wrap to a huge index.
    const size_t level = static_cast<size_t>(PipeLevel());
    return level < list.size() ? list[level] : 0.0f;
}

void OutputMachine::PalletteGrabbedCallback(int barrelOnPallette) {
    SetBarrelCount(barrelCount() - barrelOnPallette);
    if (ProductContainer* stack = palletteContainer.Get())
        PalletStack::ReplaceIfLast(*stack, palletteDefinition.Get());
}

void OutputMachine::Upgrade() {
    const int level = PipeLevel();
    if (level >= kTopLevel)
        return;
    // Stored before LoadUpgrades, which reads the level back to choose the pipe.
    WriteStoredInt(*this, Key(mLevelKey, StorageKeys::kPipeLevelSuffix), level + 1);
    if (ParticleEffect* confetti = confettiFx.Get())
        confetti->Play();
    PlayHaptic(*this, HapticKind::Success);
    LoadUpgrades();
}

void OutputMachine::LoadUpgrades() {
    const int level = PipeLevel();
    for (size_t i = 0; i < oilPipes.size(); ++i) {
        GameObject* pipe = oilPipes[i].Get();
        if (!pipe)
            continue;
        // Pipes are matched by position: at level 1 only `oilPipes[1]` is active, and the pump
        // trigger goes to its animator.
        pipe->SetActive(static_cast<int>(i) == level);
        if (static_cast<int>(i) == level) {
            pumpAnimator = pipe->GetComponentInChildren<Animator>(true);
            if (!pumpAnimator)
                WarnAbout(*this, fmt::format("has no Animator on pipe {}; its pump shows nothing", level));
        }
    }
}

void OutputMachine::OnFirstEnable() {
    // Replaces whatever times were set before; each list has one entry for each of the levels 0 to
    // 2.
    laneStartToPumpTimes = {6.0f, 4.0f, 0.5f};
    oilDropStartTimes = {5.5f, 3.5f, 0.4f};
    oilDropEndTimes = {1.5f, 1.0f, 0.3f};
    pumpToEndTimes = {3.0f, 2.0f, 1.0f};
    if (World* world = GetWorld())
        roboticArm = world->FindObjectOfType<RoboticArm>(true);
    if (RoboticArm* arm = roboticArm.Get())
        arm->AddOutputMachine(this);
    else
        WarnAbout(*this, "finds no robotic arm in the scene; it gets no barrels");
    LoadUpgrades();
    // A stored count of 12 comes back as two pallets of six.
    if (ProductContainer* stack = palletteContainer.Get();
        stack && palletteDefinition && fullBarrelDefinition)
        PalletStack::Rebuild(*stack, *palletteDefinition, *fullBarrelDefinition, barrelCount());
    StartRoutine(RequestLoop());
}

Routine OutputMachine::RequestLoop() {
    while (true) {
        RoboticArm* arm = roboticArm.Get();
        // At a capacity of 30, requests go out up to a count of 28, and `canRequest` stops a
        // second one while the first is open.
        if (arm && canRequest && barrelCount() < outputBarrelCapacity - 1) {
            arm->productionRequestIndexQueue.push_back(index);
            WriteFormatted(GetLog(), LogLevel::Normal, "REQUEST: {}", index);
            canRequest = false;
        }
        co_await wait::Seconds{kRequestInterval};
    }
}
