/*
 * Turns a player's stay on the trigger into a rewarded-video request, and a watched video into a
 * built site. Entering starts FillRoutine, which waits, fills the ring and asks AdService; the
 * answer ends in Build or StopFilling. A stored unlock goes through the same Build from Load,
 * without animation. mBuilt lets Build do its work once, and isInteracting must still be true when
 * the ring is full or no video is requested.
 */
#include "ads/constructor_reward_interactor.h"

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "construction/constructor.h"
#include "frame/ad_service.h"
#include "frame/storage_keys.h"
#include "platform/core/easing.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "player/player.h"

using namespace platform;

namespace {

constexpr double kDrainSeconds = 0.2;
constexpr const char* kPlacement = "construction";

}  // namespace

Constructor* ConstructorRewardInteractor::constructor() {
    if (!mConstructor.Get())
        mConstructor = GetComponentInParent<Constructor>();
    return mConstructor.Get();
}

std::string ConstructorRewardInteractor::UnlockKey() {
    return StorageKeys::Unlock(StorageKey());
}

void ConstructorRewardInteractor::Load() {
    if (Constructor* site = constructor()) {
        // The name has to be taken before isUnlock() below, because the storage key is fixed by
        // it.
        TakeName(StorageKeys::PaymentPointName(site->GetGameObject().Name()));
    } else {
        GetLog().Error(fmt::format(
            "[TARN] rewarded pad '{}' is not under a construction site; it keeps its name and cannot build",
            GetGameObject().Name()));
    }
    if (isUnlock()) {
        Build(false);
        return;
    }
    if (Image* ring = fillImage.Get())
        ring->SetFillAmount(0.0f);
}

bool ConstructorRewardInteractor::isUnlock() {
    Process* process = GetProcess();
    return process && process->Prefs().GetInt(UnlockKey(), 0) == 1;
}

// False only writes 0 to the preferences; it does not undo a site that is already built.
void ConstructorRewardInteractor::SetUnlock(bool unlocked) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(UnlockKey(), unlocked ? 1 : 0);
    if (unlocked)
        Build(true);
}

void ConstructorRewardInteractor::Build(bool animate) {
    // A second success (a repeated answer) finds the pad already spent.
    if (mBuilt)
        return;
    // Set before the site is built, so a call that comes back here during the build returns at
    // once.
    mBuilt = true;
    // Stored in the frame of the build, before anything else can fail.
    if (Process* process = GetProcess())
        process->Prefs().SetInt(UnlockKey(), 1);
    if (Constructor* site = constructor()) {
        site->Build(animate);
        if (BuildingBase* building = site->ownerBuilding.Get())
            building->RefreshConstructors();
    }
    isInteracting = false;
    StopAllRoutines();
    if (World* world = GetWorld())
        world->Destroy(&GetGameObject());
}

void ConstructorRewardInteractor::OnTriggerEnter(Collider& other) {
    if (mBuilt || !Player::OfBody(other))
        return;
    // Availability is read only on entry, so a refused player has to step off and on again.
    Constructor* site = constructor();
    if (!site || !site->available)
        return;
    isInteracting = true;
    // An earlier fill is stopped first; two running at once could each ask for a video.
    ticker.Stop();
    ticker = StartRoutine(FillRoutine());
}

void ConstructorRewardInteractor::OnTriggerExit(Collider& other) {
    if (Player::OfBody(other))
        StopFilling();
}

void ConstructorRewardInteractor::StopFilling() {
    isInteracting = false;
    if (Image* ring = fillImage.Get()) {
        // The fill tween is ended first, otherwise it would keep pulling the ring towards 1 while
        // this one drains it.
        KillTweens(*ring);
        TweenFill(*ring, 0.0f, kDrainSeconds).SetEase(Ease::Linear);
    }
    ticker.Stop();
}

Routine ConstructorRewardInteractor::FillRoutine() {
    if (!isInteracting)
        co_return;
    // With the defaults the request comes 0.2 + 1.0 = 1.2 s after stepping on.
    co_await wait::Seconds{startOffsetDuration};
    if (Image* ring = fillImage.Get()) {
        KillTweens(*ring);
        co_await TweenFill(*ring, 1.0f, duration).SetEase(Ease::Linear);
    } else {
        co_await wait::Seconds{duration};
    }
    Process* process = GetProcess();
    if (!process || !isInteracting)
        co_return;
    // The answer may come at once or frames later, after the pad is gone: it holds a handle only.
    const Ref<ConstructorRewardInteractor> self = this;
    AdService::Of(*process).showRewarded(
        [self](bool watched) {
            ConstructorRewardInteractor* pad = self.Get();
            if (!pad || pad->IsDestroyPending())
                return;
            // A refusal drains the ring, and the next request needs a new entry.
            if (watched)
                pad->Build(true);
            else
                pad->StopFilling();
        },
        kPlacement);
}
