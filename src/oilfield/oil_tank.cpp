/*
 * Holds the oil store of the level. At first enable it restores level and volume, connects the HUD
 * and starts PumpCR, which moves oil from the connected rigs and adds an idle flow. Changes of
 * volume after that go through AddVolume or UseVolume into SetCurrentVolume, which saves the
 * number and refreshes gauge, label, animation and low mark. Reservations are a separate sum that
 * CanReserveVolume sets against the current volume. Upgrade raises the level and with it the
 * capacity.
 */
#include "oilfield/oil_tank.h"

#include <algorithm>

#include <fmt/format.h>

#include "frame/camera_focus_service.h"
#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "frame/main_hud.h"
#include "oilfield/driller.h"
#include "oilfield/player_drill_connecter.h"
#include "platform/animation/animator.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/ui/image.h"
#include "player/player.h"
#include "products/product_capacity_canvas.h"

using namespace platform;

// Sockets are told apart by address, so this works for an element of the owner's own list; a copy
// of one gives -1.
int OilTankDrillerConnection::GetIndex(const OilTank& owner) const {
    for (size_t i = 0; i < owner.connections.size(); ++i)
        if (&owner.connections[i] == this)
            return static_cast<int>(i);
    return -1;
}

void OilTank::OnCreate() {
    // The default of 0 means no idle flow unless the remote value sets one.
    if (Process* process = GetProcess())
        r_idleFlowVolume = process->Remote().GetInt(kIdleFlowKey, 0);
}

void OilTank::OnFirstEnable() {
    Process* process = GetProcess();
    if (!process)
        return;
    PreferencesStore& prefs = process->Prefs();

    // Level first: the capacity it gives bounds the stored volume.
    const int32_t maxLevel = std::min<int32_t>(kMaxLevel, static_cast<int32_t>(_tankVolumes.size()) - 1);
    const int32_t storedLevel = prefs.GetInt(kLevelKey, 0);
    // With one volume listed the bound is 0, so a stored level of 3 becomes 0. An empty list would
    // give a bound of -1, which is raised to 0 because clamp needs its low end not above its high
    // end.
    mLevel = std::clamp(storedLevel, 0, std::max(maxLevel, 0));
    if (mLevel != storedLevel)
        GetLog().Warning(
            fmt::format("[TARN] stored '{}' = {} is out of range; using {}", kLevelKey, storedLevel, mLevel));
    maxVolume = _tankVolumes.empty() ? 0 : _tankVolumes[static_cast<size_t>(mLevel)];

    const int32_t storedVolume = prefs.GetInt(kCurrentVolumeKey, kStartVolume);
    mCurrentVolume = ClampVolume(storedVolume);
    if (mCurrentVolume != storedVolume)
        GetLog().Warning(fmt::format("[TARN] stored '{}' = {} is out of range; using {}", kCurrentVolumeKey,
                                     storedVolume, mCurrentVolume));

    // Wire the HUD gauge and the label.
    if (MainHud* hud = Lazy::Of(*this).mainHud.Get()) {
        if (GameObject* gauge = hud->TankUI.Get())
            gauge->SetActive(true);
        // Copied before the calls below, which write to these references; set later, the HUD would
        // miss the first mark and fill.
        TankExclamation = hud->TankExclamation;
        TankUIFill = hud->TankUIFill;
    }
    if (!_productCapacityCanvas)
        _productCapacityCanvas = GetComponentInChildren<ProductCapacityCanvas>(true);

    // Must come before UpdateOilWeight, as it chooses the animator whose layer weight is set
    // there.
    ShowLevelModel();
    // The mark a restart finds is shown without a second warning.
    SetLowMark(mCurrentVolume < kLowVolume);
    UpdateOilWeight();
    StartRoutine(PumpCR());
}

Routine OilTank::PumpCR() {
    const Ref<OilTank> self = this;
    while (self) {
        // Sockets are read afresh each pass: rigs plugged in or gone between waits count from now on.
        for (size_t i = 0; self && i < self->connections.size(); ++i) {
            Driller* rig = self->connections[i].driller.Get();
            // A full tank skips its rigs, so they keep their oil until there is room again.
            if (!rig || rig->drillerState.oilAmount <= 0.0f || self->mCurrentVolume >= self->maxVolume)
                continue;
            const int32_t amount = self->volumeTransferPerPipe;
            rig->UseVolume(static_cast<float>(amount));
            self->AddVolume(amount);
            // The wait follows each rig that gave oil, so a pass with three giving rigs lasts
            // three of these waits plus the cycle wait.
            co_await wait::Seconds{kPerPipeSeconds};
        }
        if (!self)
            co_return;
        // The remote number is bounded here: a negative one adds nothing, and a huge one adds at
        // most one full tank.
        if (self->mCurrentVolume < self->maxVolume)
            self->AddVolume(std::clamp(self->r_idleFlowVolume, 0, std::max(self->maxVolume, 0)));
        // Reached on every pass, even when no rig gave oil; without it such a pass would repeat
        // without ever yielding the frame.
        co_await wait::Seconds{kCycleSeconds};
    }
}

// A negative capacity is treated as 0, which keeps the clamp range valid.
int32_t OilTank::ClampVolume(int64_t value) const {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max<int64_t>(maxVolume, 0)));
}

// Stores the number as given, so callers must clamp first, as AddVolume and UseVolume do.
void OilTank::SetCurrentVolume(int32_t volume) {
    mCurrentVolume = volume;
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kCurrentVolumeKey, volume);
    UpdateOilWeight();
}

void OilTank::AddVolume(int64_t volume) {
    // The sum is made in 64 bits: 2,000,000,000 plus 1,000,000,000 would overflow 32 bits, but
    // here it is simply cut to the capacity.
    SetCurrentVolume(ClampVolume(static_cast<int64_t>(mCurrentVolume) + volume));
}

// Stops at 0 without telling the caller: using 50 from a volume of 30 leaves 0. Reservations are
// not changed.
void OilTank::UseVolume(int64_t volume) {
    SetCurrentVolume(ClampVolume(static_cast<int64_t>(mCurrentVolume) - volume));
}

// With 100 in the tank and 40 reserved, 60 more can be reserved but 61 cannot.
bool OilTank::CanReserveVolume(int32_t volume) const {
    return static_cast<int64_t>(mCurrentVolume) - volume - _reservedVolume >= 0;
}

// Makes no check of its own, so ask CanReserveVolume first, and give the same amount back through
// UnReserveVolume. The reserved sum is not written to the store.
void OilTank::ReserveVolume(int32_t volume) {
    _reservedVolume += volume;
}

void OilTank::UnReserveVolume(int32_t volume) {
    _reservedVolume -= volume;
}

// Takes the first free socket in list order and returns null when none is free. The pointer leads
// into `connections`, so it is valid only until that list is resized.
OilTankDrillerConnection* OilTank::Connect(Driller* driller) {
    if (!driller)
        return nullptr;
    for (OilTankDrillerConnection& socket : connections) {
        if (!socket.driller) {
            socket.driller = driller;
            return &socket;
        }
    }
    return nullptr;
}

void OilTank::SetLowMark(bool shown) {
    // The flag is kept even when neither mark object exists, because UpdateOilWeight decides by it
    // whether to warn.
    mLowMarked = shown;
    if (GameObject* mark = exclamationCanvas.Get())
        mark->SetActive(shown);
    if (GameObject* mark = TankExclamation.Get())
        mark->SetActive(shown);
}

void OilTank::UpdateOilWeight() {
    const float fill =
        maxVolume > 0 ? static_cast<float>(mCurrentVolume) / static_cast<float>(maxVolume) : 0.0f;
    if (Animator* animator = _currentAnimator.Get())
        animator->SetLayerWeight(1, fill);
    if (Image* gauge = TankUIFill.Get())
        gauge->SetFillAmount(fill);
    if (ProductCapacityCanvas* label = _productCapacityCanvas.Get())
        label->SetText(mCurrentVolume, maxVolume);

    // Two thresholds keep the mark steady: it appears below kLowVolume and goes at
    // kRefilledVolume, and in between it stays as it was. A volume wavering around the lower limit
    // therefore does not warn again and again.
    if (!mLowMarked && mCurrentVolume < kLowVolume) {
        SetLowMark(true);
        if (Process* process = GetProcess()) {
            CameraFocusService& focus = CameraFocusService::Of(*process);
            focus.AddUnlockedArea(GetGameObject());
            focus.SetWaitDuration(1.0f);
        }
        if (GameManager* manager = Lazy::Of(*this).gameManager.Get())
            manager->Warning("OIL LOW");
    } else if (mLowMarked && mCurrentVolume >= kRefilledVolume) {
        SetLowMark(false);
    }
}

void OilTank::ShowLevelModel() {
    for (size_t i = 0; i < oilTanks.size(); ++i)
        if (GameObject* model = oilTanks[i].Get())
            model->SetActive(static_cast<int32_t>(i) == mLevel);
    const auto index = static_cast<size_t>(mLevel);
    // A level without an animator clears the reference, so the previous level's animator is no
    // longer driven.
    _currentAnimator = index < _tankAnimators.size() ? _tankAnimators[index] : Ref<Animator>{};
}

void OilTank::Upgrade() {
    // Both limits apply: with two volumes listed, level 1 is the last one, since 1 + 1 reaches the
    // list size.
    if (mLevel >= kMaxLevel || mLevel + 1 >= static_cast<int32_t>(_tankVolumes.size()))
        return;
    ++mLevel;
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kLevelKey, mLevel);
    if (ParticleEffect* confetti = confettiFx.Get())
        confetti->Play();
    LoadUpgrades();
}

void OilTank::LoadUpgrades() {
    ShowLevelModel();
    const auto index = static_cast<size_t>(mLevel);
    if (index < _tankVolumes.size())
        maxVolume = _tankVolumes[index];
    // The volume stays the same while the capacity changes, so the gauge must be redrawn: 100 of
    // 200 shows 0.5, and after a rise to 400 it shows 0.25.
    UpdateOilWeight();
}

void OilTank::OnTriggerEnter(Collider& other) {
    Player* player = Player::OfBody(other);
    if (!player)
        return;
    // The hose logic is the carrier's; a player without that component passes through with no
    // effect.
    if (auto* carrier = player->GetComponent<PlayerDrillConnecter>())
        carrier->Connect(*this);
}
