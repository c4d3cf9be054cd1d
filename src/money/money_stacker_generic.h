#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Collider;
class ParticleEffect;
class Renderer;
class Transform;
}  // namespace platform

/// A money stack: a pile of banknotes that sales add to and that the player collects by standing on it.
/// The money lying on it is stored under "MoneyStacker_" + its key + "_total_money"; the notes shown
/// follow that amount, from a grid of notes built when the stack is first enabled (optionally with a tile
/// that stands for every complete layer).
class MoneyStackerGeneric : public platform::Component {
public:
    /// Parent of the note grid; the stack's own transform when not set.
    platform::Ref<platform::Transform> topMoneyLayer;
    /// Optional block standing for all complete layers; its renderer's first three materials tile with it.
    platform::Ref<platform::GameObject> moneyTile;
    /// The note grid, built when first enabled, in fill order.
    std::vector<platform::Ref<platform::GameObject>> moneyNodes;
    /// Money one note stands for (below 1 counts as 1).
    int32_t currencyPerMoneyItem = 5;
    /// One banknote.
    platform::Ref<platform::GameObject> moneyTemplate;
    /// Burst shown at the player while collecting; may be none.
    platform::Ref<platform::ParticleEffect> moneyBlast;
    /// Money taken per collection step at first.
    int32_t collectedMoneyAmount = 10;
    /// Money taken per step once the player has stood longer than `moneyStackWaitTime`.
    int32_t collectedMoneyAfterWait = 30;
    /// Seconds the player stands before the steps grow.
    float moneyStackWaitTime = 0.5f;
    /// Balance gained per unit taken from the stack.
    int32_t multiplier = 1;
    /// Layers of the note grid without a tile.
    int32_t moneyFloor = 10;
    /// Grid cells of the outer fill loop, along the stack's local z axis when `xFirst` (below 1 counts as 1).
    int32_t xLimit = 5;
    /// Grid cells of the inner fill loop, along the stack's local x axis when `xFirst` (below 1 counts as 1).
    int32_t zLimit = 10;
    /// Fill order of the grid: true fills along local x first, false along local z.
    bool xFirst = true;
    /// Grid cursor used while building the grid: (outer cell, layer, inner cell).
    glm::vec3 moneyIndexVector{0.0f};

    /// Seconds between collection steps.
    static constexpr double kCollectInterval = 0.1;
    /// The most notes a grid is built with; larger authored grids are cut down to it.
    static constexpr int64_t kMostNotes = 10000;
    /// Money the development key X adds to every stack.
    static constexpr int32_t kDevelopmentKeyMoney = 30;

    /// The money lying on the stack, from the store (default 0); a stored negative reads as 0.
    int32_t TotalMoney();
    /// Stores the money lying on the stack (clamped at 0).
    void SetTotalMoney(int32_t value);
    /// "the nearest enclosing Building's key" + "_" + the stack's name, or the bare name outside any
    /// Building; worked out on first use (when first enabled, or at the first sale if that comes earlier).
    const std::string& StorageKey();
    /// Notes shown now.
    int32_t OrderedMoneyCount() const { return mOrderedMoneyCount; }
    /// Half size of one banknote, measured when first enabled.
    glm::vec3 MeshExtents() const { return mMeshExtents; }
    /// The running collection routine (on the collecting player).
    const platform::RoutineHandle& MoneyCollectRoutine() const { return mMoneyCollectRoutine; }

    /// Adds `money` (saturating at the int32 range) and brings the notes in line. Called by sales.
    void AddMoney(int32_t money);
    /// Brings the notes shown in line with `TotalMoney()`: at most one note fewer than the grid holds.
    void ReorderMoney();
    /// A note appearing: scales from 0 to 1 over 0.4 s.
    virtual void PlayMoneyGenerateAnim(platform::GameObject& money);
    /// A note leaving: hidden, while a loose copy flies to the registered player and shrinks away.
    /// `onlyBlast` does nothing.
    virtual void PlayMoneyCollectAnim(platform::GameObject& money, bool onlyBlast);

    /// Works out the key, builds the note grid and shows the stored amount.
    void OnFirstEnable() override;
    /// The development key X adds 30.
    void OnUpdate() override;
    /// A body tagged "Player" with a Player component starts collecting.
    void OnTriggerEnter(platform::Collider& other) override;
    /// That player leaving stops collecting.
    void OnTriggerExit(platform::Collider& other) override;
    /// Stops collecting when switched off: a collider switched off forgets its contacts without an exit.
    void OnDisable() override;
    /// Stops collecting: the routine runs on the player and must not outlive the stack.
    void OnDestroy() override;

private:
    platform::Routine CollectCR(platform::Ref<platform::Transform> collector);
    void BuildGrid(int32_t layers);
    void LayTile(int32_t layers);
    void StopCollecting();
    /// Composed on first use: the total is read and written many times a frame while money moves.
    const std::string& TotalMoneyKey();
    void Warn(const std::string& problem) const;

    platform::RoutineHandle mMoneyCollectRoutine;
    int32_t mOrderedMoneyCount = 0;
    std::string mStorageKey;
    std::string mTotalMoneyKey;
    glm::vec3 mMeshExtents{0.0f};
    /// The tile's renderer: its materials are its own values, so the tiling is set through it.
    platform::Ref<platform::Renderer> mTileRenderer;
    bool mReportedNegative = false;
};
