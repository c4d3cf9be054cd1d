/*
 * Keeps a sum of money in the process's preferences and shows it as banknotes that a player
 * collects by standing on the stack. The stored total is the one source for the display: a change
 * is written first, then ReorderMoney moves the shown count one note at a time towards what the
 * total calls for. OnFirstEnable has to correct the authored limits and measure a note before the
 * grid is built, and the grid has to exist before notes can be shown. Collection is a routine that
 * runs on the player and is started and stopped by the stack's trigger and life-cycle callbacks.
 */
#include "money/money_stacker_generic.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "building_tree/building.h"
#include "extensions/transform_extensions.h"
#include "frame/current_game.h"
#include "frame/lazy.h"
#include "frame/storage_keys.h"
#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/media/haptics.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/physics/collider.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "player/player.h"

using namespace platform;

namespace {

constexpr const char* kTextureProperty = "_BaseMap";

// A slot without a material is skipped, so a tile need not fill all the slots that LayTile sets.
void SetTextureScale(Renderer& renderer, size_t index, glm::vec2 scale) {
    if (Material* material = renderer.GetMaterial(index))
        material->SetTextureScale(kTextureProperty, scale);
}

}  // namespace

// Reads the store on each call and keeps no copy, so there is no second total to hold in step.
// Without a process the stack counts as empty.
int32_t MoneyStackerGeneric::TotalMoney() {
    Process* process = GetProcess();
    if (!process)
        return 0;
    const std::string& key = TotalMoneyKey();
    const int32_t stored = process->Prefs().GetInt(key, 0);
    if (stored >= 0)
        return stored;
    // Only a damaged store holds a negative amount; counting it as 0 keeps the note count in range.
    if (!mReportedNegative) {
        // Set before logging and not cleared afterwards: the total is read many times a frame, and
        // one damaged value would otherwise flood the log.
        mReportedNegative = true;
        process->GetLog().Warning(
            fmt::format("[TARN] money stack '{}' has {} stored under '{}'; it counts as 0 until it changes",
                        GetGameObject().Name(), stored, key));
    }
    return 0;
}

// Changes the stored amount and nothing else. A caller follows it with ReorderMoney, or the notes
// go on showing the old total.
void MoneyStackerGeneric::SetTotalMoney(int32_t value) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(TotalMoneyKey(), std::max(value, 0));
}

// The key is fixed on the first call and kept, with an empty string meaning "not worked out yet".
// Renaming or moving the stack afterwards therefore does not cut it off from the money stored
// under the first key.
const std::string& MoneyStackerGeneric::StorageKey() {
    if (!mStorageKey.empty())
        return mStorageKey;
    const std::string& name = GetGameObject().Name();
    // Only a built Building scopes a stack, not the bare tree base: sales stacks live in built facilities.
    if (const Building* building = GetComponentInParent<Building>()) {
        mStorageKey = StorageKeys::Scoped(building, name);
    } else {
        mStorageKey = name;
        Warn("is not inside a Building; its money is stored under its bare name");
    }
    return mStorageKey;
}

// The sum saturates because a wrapped one would turn negative, and SetTotalMoney would then store
// 0 and lose the whole pile. A negative `money` takes from the stack, down to 0 at the lowest.
void MoneyStackerGeneric::AddMoney(int32_t money) {
    SetTotalMoney(SaturatingAdd(TotalMoney(), money));
    ReorderMoney();
}

// For example, 300 money at 5 per note is 60 items. On a 5 by 10 grid with a tile that makes one
// complete layer of 50 and 10 notes on top; without a tile, 60 notes are shown. Before the grid is
// built there are no nodes, so the target is 0 and the loop does nothing.
void MoneyStackerGeneric::ReorderMoney() {
    const int32_t notes = static_cast<int32_t>(moneyNodes.size());
    // Rounds down: at 5 per note, 4 money shows no note. The lower bound of 1 is repeated here
    // because a sale can come before OnFirstEnable has corrected the field.
    const int32_t items = TotalMoney() / std::max(currencyPerMoneyItem, 1);
    const bool tiled = moneyTile.Alive();

    // With a tile, complete layers become the tile and only the rest is shown as notes on top of it.
    int32_t target = items;
    if (tiled) {
        // Multiplied in 64 bits so that large authored sides cannot overflow, and with each side
        // held at 1 or more so that the division below never meets a zero.
        const int64_t perLayer = static_cast<int64_t>(std::max(xLimit, 1)) * std::max(zLimit, 1);
        LayTile(static_cast<int32_t>(items / perLayer));
        target = static_cast<int32_t>(items % perLayer);
    }
    // One note fewer than the grid holds at most; money beyond stays on the stack without more notes.
    target = std::clamp(target, 0, std::max(notes - 1, 0));

    // Nodes below index `mOrderedMoneyCount` are the ones shown. Each pass moves the count by one
    // even if the node's object is gone, so a missing note cannot stall the loop.
    while (target != mOrderedMoneyCount) {
        // With 50 cells to a layer and a tile, growing from 49 to 50 items drops the target from
        // 49 to 0. As 50 is not below 49, the notes vanish at once and the tile takes their place
        // without a swarm of flying copies.
        if (target < mOrderedMoneyCount) {
            // A note that has become part of a complete tile layer goes at once; otherwise it flies off.
            const bool instant = tiled && items >= mOrderedMoneyCount;
            --mOrderedMoneyCount;
            if (GameObject* note = moneyNodes[static_cast<size_t>(mOrderedMoneyCount)].Get()) {
                if (instant) {
                    note->SetActive(false);
                } else {
                    PlayMoneyCollectAnim(*note, false);
                }
            }
        } else {
            if (mOrderedMoneyCount >= notes - 1)
                break;
            if (GameObject* note = moneyNodes[static_cast<size_t>(mOrderedMoneyCount)].Get())
                PlayMoneyGenerateAnim(*note);
            ++mOrderedMoneyCount;
        }
    }
}

// Running tweens are killed first, since an earlier one on a reused note would go on writing its
// scale. OutBack overshoots a little past full size before it settles.
void MoneyStackerGeneric::PlayMoneyGenerateAnim(GameObject& money) {
    Transform& transform = money.GetTransform();
    KillTweens(money);
    transform.SetLocalScale(glm::vec3(0.0f));
    money.SetActive(true);
    TweenScale(transform, 1.0f, 0.4).SetEase(Ease::OutBack);
}

// The grid's own note is only hidden, because ReorderMoney shows it again later. What flies is a
// fresh copy of the template placed where the note lay.
void MoneyStackerGeneric::PlayMoneyCollectAnim(GameObject& money, bool onlyBlast) {
    if (onlyBlast)
        return;
    money.SetActive(false);
    World* world = GetWorld();
    const GameObject* note = moneyTemplate.Get();
    if (!world || !note)
        return;
    GameObject* loose =
        world->Instantiate(*note, money.GetTransform().Position(), money.GetTransform().Rotation());
    if (!loose)
        return;
    Transform& flying = loose->GetTransform();
    // The target is the player's position at this moment, so the copy does not follow someone who
    // walks on. With no player registered it turns and shrinks on the spot.
    if (const Player* player = Lazy::Of(*this).player.Get()) {
        TweenMove(flying, player->GetTransform().Position() + glm::vec3(0.0f, 1.2f, 0.0f), 0.35)
            .SetEase(Ease::InCubic);
    }
    if (Process* process = GetProcess()) {
        Random& random = process->GetRandom();
        const glm::vec3 angles(static_cast<float>(random.Range(0, 180)),
                               static_cast<float>(random.Range(0, 180)),
                               static_cast<float>(random.Range(0, 180)));
        TweenRotate(flying, angles, 0.5);
    }
    // The callback runs 0.4 s later, when the copy may already be gone, so it holds a handle
    // instead of the raw pointer. The 0.5 s turn is still running at that point, which is why the
    // tweens are killed before the object is destroyed.
    const Ref<GameObject> copy = loose;
    TweenScale(flying, 0.0f, 0.4).SetEase(Ease::InBack).OnComplete([copy] {
        if (GameObject* gone = copy.Get()) {
            KillTweens(*gone);
            gone->GetWorld()->Destroy(gone);
        }
    });
}

void MoneyStackerGeneric::OnFirstEnable() {
    StorageKey();
    // LayTile compares this layer with the stack's own transform to decide whether it may be
    // moved, so the fallback has to be that very transform.
    if (!topMoneyLayer)
        topMoneyLayer = &GetTransform();

    // Authoring mistakes that would divide by zero or never complete a layer.
    if (xLimit < 1 || zLimit < 1) {
        // Logged before the correction, so that the message shows the authored values.
        Warn(fmt::format("has a grid of {} × {} cells; a side below 1 counts as 1", xLimit, zLimit));
        xLimit = std::max(xLimit, 1);
        zLimit = std::max(zLimit, 1);
    }
    if (currencyPerMoneyItem < 1) {
        Warn(fmt::format("gives {} money per note; it counts as 1", currencyPerMoneyItem));
        currencyPerMoneyItem = 1;
    }
    // A multiplier below 1 would take money from the player for every note collected.
    if (multiplier < 1) {
        Warn(fmt::format("multiplies collected money by {}; it counts as 1", multiplier));
        multiplier = 1;
    }

    int32_t layers = moneyFloor;
    if (GameObject* tile = moneyTile.Get()) {
        Renderer* renderer = tile->GetComponent<Renderer>();
        if (!renderer)
            renderer = tile->GetComponentInChildren<Renderer>(true);
        mTileRenderer = renderer;
        // The tile stands for all complete layers, so a single layer of loose notes is enough and
        // `moneyFloor` is not used.
        layers = 1;
        if (topMoneyLayer.Get() == &GetTransform())
            Warn("has a tile but no note layer of its own; its notes stay where the stack stands");
    }

    if (const GameObject* note = moneyTemplate.Get()) {
        mMeshExtents = TransformExtensions::GetLocalBoundsForObject(note->GetTransform()).Extents();
    } else {
        Warn("has no note template; it shows no notes");
    }
    BuildGrid(layers);
    ReorderMoney();
}

void MoneyStackerGeneric::OnUpdate() {
    World* world = GetWorld();
    if (world && world->GetKeyboard().GetKeyDown("X"))
        AddMoney(kDevelopmentKeyMoney);
}

void MoneyStackerGeneric::OnTriggerEnter(Collider& other) {
    Player* player = Player::OfBody(other);
    if (!player)
        return;
    // There is one handle, so an earlier routine is stopped before its handle is replaced.
    // Otherwise a second entry would leave two routines emptying the stack.
    StopCollecting();
    mMoneyCollectRoutine = player->StartRoutine(CollectCR(&player->GetTransform()));
}

void MoneyStackerGeneric::OnTriggerExit(Collider& other) {
    if (Player::OfBody(other))
        StopCollecting();
}

void MoneyStackerGeneric::OnDisable() {
    StopCollecting();
}

void MoneyStackerGeneric::OnDestroy() {
    StopCollecting();
}

// The first step is taken on entry, before any wait. With the default fields and a large pile,
// steps 0 to 5 take 10 each; step 6, at 0.6 s, is the first past the 0.5 s limit and takes 30. The
// loop also goes on over an empty stack, so money added while the player stands there is collected
// at the next step.
Routine MoneyStackerGeneric::CollectCR(Ref<Transform> collector) {
    // Runs on the player and may outlive the stack, so the stack is re-resolved after every wait.
    const Ref<MoneyStackerGeneric> self = this;
    int64_t steps = 0;
    while (MoneyStackerGeneric* stack = self.Get()) {
        if (stack->IsDestroyPending())
            co_return;
        const int32_t total = stack->TotalMoney();
        // The second test matters when `collectedMoneyAmount` is negative: an empty stack would
        // pass the first one and reach the clamp with an upper bound below its lower bound.
        if (total > stack->collectedMoneyAmount && total > 0) {
            const double stood = static_cast<double>(steps) * kCollectInterval;
            const int32_t chosen = stood > static_cast<double>(stack->moneyStackWaitTime)
                                       ? stack->collectedMoneyAfterWait
                                       : stack->collectedMoneyAmount;
            // A step below 1 would never empty the stack (or would fill it from the balance).
            const int32_t step = std::clamp(chosen, 1, total);
            // No wait separates this write from the payment below, so no other routine runs while
            // the money has left the stack but not reached the balance.
            stack->SetTotalMoney(total - step);
            CurrentGame::Of(*this).money += static_cast<int64_t>(step) * stack->multiplier;
            if (ParticleEffect* blast = stack->moneyBlast.Get()) {
                if (const Transform* at = collector.Get())
                    blast->GetTransform().SetPosition(at->Position() + glm::vec3(0.0f, 1.0f, 0.0f));
                blast->Play();
            }
            PlayHaptic(*stack, HapticKind::Light);
            stack->ReorderMoney();
        } else if (total > 0) {
            // A remainder no larger than the first step size is taken whole, without blast or
            // haptic. A total of 25 goes 25, 15, 5, 0 in steps of 10, 10 and 5.
            CurrentGame::Of(*this).money += static_cast<int64_t>(total) * stack->multiplier;
            stack->SetTotalMoney(0);
            stack->ReorderMoney();
        }
        co_await wait::Seconds{kCollectInterval};
        ++steps;
    }
}

// Appends the notes in fill order, which ReorderMoney relies on when it uses the shown count as an
// index.
void MoneyStackerGeneric::BuildGrid(int32_t layers) {
    World* world = GetWorld();
    const GameObject* note = moneyTemplate.Get();
    Transform* parent = topMoneyLayer.Get();
    if (!world || !note || !parent || layers <= 0)
        return;
    int64_t cells = static_cast<int64_t>(layers) * xLimit * zLimit;
    if (cells > kMostNotes) {
        Warn(fmt::format("would hold {} notes; it is built with {} layers", cells,
                         kMostNotes / (static_cast<int64_t>(xLimit) * zLimit)));
        // Whole layers are dropped, never part of one: 20 by 30 cells give 10000 / 600 = 16
        // layers, or 9600 notes. A single layer above the limit leaves 0 layers and no notes.
        layers = static_cast<int32_t>(kMostNotes / (static_cast<int64_t>(xLimit) * zLimit));
    }

    const glm::vec3 ext = mMeshExtents;
    // The cursor: x is the cell along local z, z the cell along local x. With xFirst the inner loop walks
    // local x, otherwise local z.
    moneyIndexVector = glm::vec3(0.0f);
    for (int32_t y = 0; y < layers; ++y) {
        moneyIndexVector.y = static_cast<float>(y);
        for (int32_t j = 0; j < xLimit; ++j) {
            for (int32_t k = 0; k < zLimit; ++k) {
                GameObject* copy = world->Instantiate(*note, parent);
                if (!copy)
                    continue;
                const glm::vec3 cursor = moneyIndexVector;
                // Neighbouring cells lie one full note apart, twice the half size. Cursor (1, 2,
                // 3) gives 6 half sizes along x, 4 along y and 2 along z.
                copy->GetTransform().SetLocalPosition(
                    {2.0f * cursor.z * ext.x, 2.0f * cursor.y * ext.y, 2.0f * cursor.x * ext.z});
                // Notes start hidden; PlayMoneyGenerateAnim switches them on as the total calls
                // for them.
                copy->SetActive(false);
                moneyNodes.emplace_back(copy);
                if (xFirst) {
                    moneyIndexVector.z += 1.0f;
                } else {
                    moneyIndexVector.x += 1.0f;
                }
            }
            // A finished row returns the inner axis to its start and moves the outer axis on by
            // one cell.
            if (xFirst) {
                moneyIndexVector.z = 0.0f;
                moneyIndexVector.x += 1.0f;
            } else {
                moneyIndexVector.x = 0.0f;
                moneyIndexVector.z += 1.0f;
            }
        }
        if (xFirst) {
            moneyIndexVector.x = 0.0f;
        } else {
            moneyIndexVector.z = 0.0f;
        }
    }
}

// Stretches a block to cover `layers` full layers, taking it to be one note in size at scale 1
// with its pivot in the centre. For 3 layers the centre sits at 2 half heights, so the block
// reaches from -1 to 5; the loose notes are centred at 6 and so rest on top. With 0 layers its
// height is 0.
void MoneyStackerGeneric::LayTile(int32_t layers) {
    GameObject* tile = moneyTile.Get();
    if (!tile)
        return;
    const glm::vec3 ext = mMeshExtents;
    const float x = static_cast<float>(zLimit);
    const float z = static_cast<float>(xLimit);
    const float y = static_cast<float>(layers);
    // Moving the stack's own transform would carry the stack (and its trigger) up with every layer.
    Transform* top = topMoneyLayer.Get();
    if (top && top != &GetTransform())
        top->SetLocalPosition({0.0f, 2.0f * ext.y * y, 0.0f});
    tile->GetTransform().SetLocalScale({x, y, z});
    tile->GetTransform().SetLocalPosition({ext.x * x - ext.x, ext.y * y - ext.y, ext.z * z - ext.z});
    if (Renderer* renderer = mTileRenderer.Get()) {
        // The scales count notes along each side of the block, so the texture repeats once per
        // note instead of stretching as the pile grows.
        SetTextureScale(*renderer, 0, {x, z});
        SetTextureScale(*renderer, 1, {1.0f, y});
        SetTextureScale(*renderer, 2, {x, y});
    }
}

void MoneyStackerGeneric::StopCollecting() {
    mMoneyCollectRoutine.Stop();
}

// Goes through StorageKey, so a sale that arrives before the stack is first enabled still uses the
// same key as later calls.
const std::string& MoneyStackerGeneric::TotalMoneyKey() {
    if (mTotalMoneyKey.empty())
        mTotalMoneyKey = StorageKeys::MoneyStackTotal(StorageKey());
    return mTotalMoneyKey;
}

void MoneyStackerGeneric::Warn(const std::string& problem) const {
    GetLog().Warning(fmt::format("[TARN] money stack '{}' {}", GetGameObject().Name(), problem));
}
