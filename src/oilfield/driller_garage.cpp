/*
 * Runs the truck countdown of a garage and hands out drillers. Unlock flag, seconds left and
 * driller count live in the preferences store under keys made from the object's name, so they
 * outlast a restart. StartCR first rebuilds the counted drillers, then ticks the stored countdown,
 * and SetTimer turns each tick into label text and a watch for a ready video. A player entering
 * the zone starts a hold; a full ring calls BuildDriller, which reaches AddDriller directly at 0
 * or through a rewarded video before that. AddDriller restarts the countdown for a new truck.
 */
#include "oilfield/driller_garage.h"

#include <algorithm>

#include <fmt/format.h>

#include "configurable/configurable_extensions.h"
#include "frame/ad_service.h"
#include "frame/analytics.h"
#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "frame/storage_keys.h"
#include "oilfield/driller.h"
#include "oilfield/driller_state.h"
#include "oilfield/hold_ring.h"
#include "oilfield/palette_check.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "player/player_oil.h"

using namespace platform;

namespace {

constexpr double kVideoWatchSeconds = 1.0;
constexpr double kCountdownStepSeconds = 1.0;
constexpr double kIdleSeconds = 0.2;

}  // namespace

// The cache keeps the suffix as a view, so callers must pass text that outlives the garage, such
// as the constants in StorageKeys. A key is composed from the object's name at first use, and a
// later rename does not change it.
const std::string& DrillerGarage::Key(std::string_view suffix) const {
    // Composed once per suffix: the countdown reads its keys several times a second.
    for (const auto& [known, key] : mKeys)
        if (known == suffix)
            return key;
    mKeys.emplace_back(suffix, StorageKeys::WithSuffix(GetGameObject().Name(), suffix));
    return mKeys.back().second;
}

// A missing value reads as 0 and is then clamped like a stored one; without a process the result
// is `low`. The store is not corrected: a stored timer of -5 stays there and reads as 0 until the
// next write.
int32_t DrillerGarage::ReadClamped(std::string_view suffix, int32_t low, int32_t high) const {
    Process* process = GetProcess();
    if (!process)
        return low;
    const std::string& key = Key(suffix);
    const int32_t stored = process->Prefs().GetInt(key, 0);
    const int32_t value = std::clamp(stored, low, high);
    // The insert runs only after a mismatch is found, so a key is marked as reported by a real
    // warning and not by an ordinary read.
    if (value != stored && mWarnedKeys.insert(key).second)
        GetLog().Warning(
            fmt::format("[TARN] stored '{}' = {} is out of range; using {}", key, stored, value));
    return value;
}

void DrillerGarage::Write(std::string_view suffix, int32_t value) const {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(Key(suffix), value);
}

bool DrillerGarage::unlocked() const {
    Process* process = GetProcess();
    return process && process->Prefs().GetInt(Key(StorageKeys::kGarageUnlockedSuffix), 0) == 1;
}

int32_t DrillerGarage::timer() const {
    return ReadClamped(StorageKeys::kGarageTimerSuffix, 0, INT32_MAX);
}

void DrillerGarage::setTimer(int32_t seconds) const {
    Write(StorageKeys::kGarageTimerSuffix, std::max(seconds, 0));
}

int32_t DrillerGarage::drillerCounter() const {
    return ReadClamped(StorageKeys::kGarageDrillerCounterSuffix, 0, kMaxDrillerCounter);
}

void DrillerGarage::setDrillerCounter(int32_t count) const {
    Write(StorageKeys::kGarageDrillerCounterSuffix, std::clamp(count, 0, kMaxDrillerCounter));
}

// Minutes are not wrapped into hours: 75 gives "01:15" and 3725 gives "62:05".
std::string DrillerGarage::TimerText(int32_t seconds) {
    if (seconds <= 0)
        return kReadyText;
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void DrillerGarage::OnFirstEnable() {
    StartRoutine(StartCR());
}

// The garage can be destroyed during any wait, so `self` is tested after each one before a member
// is touched.
Routine DrillerGarage::StartCR() {
    const Ref<DrillerGarage> self = this;
    SetAdIcon(false);
    if (GameObject* unlockedGarage = unlockObject.Get())
        unlockedGarage->SetActive(unlocked());
    co_await wait::EndOfFrame{};
    if (!self)
        co_return;

    // Each driller restores itself from its record; a used-up one removes itself.
    const int32_t count = self->drillerCounter();
    // The count is read once before the loop, so a count of 3 rebuilds ids 0, 1 and 2 even if the
    // stored number changes meanwhile. `self` is tested on each pass because AddDriller runs the
    // driller's own Init.
    for (int32_t id = 0; self && id < count; ++id)
        self->AddDriller(id);
    if (!self)
        co_return;
    self->SetTimer();

    while (self) {
        DrillerGarage* me = self.Get();
        // With a limit of 5 the countdown still runs at 5 active drillers and pauses at 6, keeping
        // its stored seconds. While paused, locked or at 0, the state is looked at again every 0.2
        // s.
        if (me->unlocked() && me->timer() > 0 && me->maxDrillerAmount >= me->activeDrillerCount) {
            co_await wait::Seconds{kCountdownStepSeconds};
            if (!self)
                co_return;
            // The timer is read again after the wait, so a countdown restarted at 50 in the
            // meantime goes to 49 instead of being overwritten by the old value less one.
            self->setTimer(self->timer() - 1);
            self->SetTimer();
        } else {
            co_await wait::Seconds{kIdleSeconds};
        }
    }
}

void DrillerGarage::SetTimer() {
    const int32_t seconds = timer();
    if (TextLabel* label = timerText.Get())
        label->text = TimerText(seconds);
    // At 0 the truck is free, so a pending watch must not bring the video icon back.
    if (seconds <= 0) {
        mVideoWatch.Stop();
        SetAdIcon(false);
        return;
    }
    StartVideoWatch();
}

// Called on each tick above 0. Once a watch has ended, the next tick hides the icon and starts a
// new watch, which shows it again if a video is still ready.
void DrillerGarage::StartVideoWatch() {
    // One watch at a time: offline no video ever becomes ready, and a watch per second would pile up.
    if (mVideoWatch.IsRunning())
        return;
    SetAdIcon(false);
    mVideoWatch = StartRoutine(VideoWatchCR());
}

// Polls once a second and ends at the first ready video. The countdown is tested again at that
// moment, since the icon has no use once the truck is free.
Routine DrillerGarage::VideoWatchCR() {
    const Ref<DrillerGarage> self = this;
    while (self) {
        Process* process = self->GetProcess();
        if (process && AdService::Of(*process).isRewardedReady()) {
            if (self->timer() > 0)
                self->SetAdIcon(true);
            co_return;
        }
        co_await wait::Seconds{kVideoWatchSeconds};
    }
}

void DrillerGarage::SetAdIcon(bool shown) {
    mAdIconShown = shown;
    if (GameObject* icon = adImageObject.Get())
        icon->SetActive(shown);
}

bool DrillerGarage::AdIconShown() const {
    return mAdIconShown;
}

// Two ways lead to AddDriller: at countdown 0 at once, otherwise after a watched video. While an
// answer is pending, further calls do nothing, so one hold cannot open a second video.
void DrillerGarage::BuildDriller(int id) {
    if (timer() <= 0) {
        AddDriller(id);
        return;
    }
    if (!mAdIconShown || mAwaitingVideo)
        return;
    Process* process = GetProcess();
    if (!process)
        return;
    // Set before the video is asked for, so an answer given inside that call is accepted too.
    mAwaitingVideo = true;
    // The number tells answers apart: a repeated answer to request 1, arriving while request 2 is
    // pending, finds the flag set but the number different and is dropped.
    const uint32_t request = ++mVideoRequest;
    const Ref<DrillerGarage> self = this;
    // Only the first answer to the request we still wait for counts: a second success buys nothing.
    AdService::Of(*process).showRewarded(
        [self, request, id](bool watched) {
            DrillerGarage* garage = self.Get();
            if (!garage || !garage->mAwaitingVideo || garage->mVideoRequest != request)
                return;
            // Cleared for an unwatched video as well, so the player can ask again; the countdown
            // is left as it was.
            garage->mAwaitingVideo = false;
            if (!watched)
                return;
            garage->AddDriller(id);
            if (Process* owner = garage->GetProcess()) {
                // Trucks bought with a video are counted here, and a free one does not pass this
                // way. A total of 4 is stored and logged as 5.
                const int32_t total = GameManager::TotalDrillersBought(*owner) + 1;
                GameManager::SetTotalDrillersBought(*owner, total);
                Analytics::LogEvent(*owner, "DrillerBought", {{"totalDrillers", total}});
            }
        },
        kRewardedPlacement);
}

// A negative id makes a new truck, with door, hidden player and fresh countdown; an id of 0 or
// more restores a counted one and touches none of these.
void DrillerGarage::AddDriller(int id) {
    const Driller* original = drillerTemplate.Get();
    if (!original) {
        GetLog().Error(
            fmt::format("[TARN] driller garage '{}' has no driller template", GetGameObject().Name()));
        return;
    }
    if (id < 0) {
        if (PlayerOil* player = Lazy::Of(*this).playerOil.Get())
            player->GetGameObject().SetActive(false);
        if (Animator* door = animator.Get())
            door->SetTrigger("Open");
        // This changes the stored seconds alone; the label follows at the next SetTimer.
        setTimer(std::max(drillerProductionTime, 0));
    } else if (Process* process = GetProcess();
               process && !process->Prefs().HasKey(DrillerState::RecordKey(
                              StorageKeys::Child(GetGameObject().Name(), std::to_string(id))))) {
        // The counter and the record are written in the same frame: a counted driller without a record
        // can only be a damaged store, and rebuilding it would seat the player in a fresh truck.
        GetLog().Error(
            fmt::format("[TARN] driller garage '{}' counts driller {} but holds no record of it; "
                        "it is skipped",
                        GetGameObject().Name(), id));
        // Only this id is left out. The counter stays as it is, and StartCR goes on to the later
        // ids.
        return;
    }
    Driller* driller = ConfigurableExtensions::TarnInstantiate(*this, original, &GetTransform());
    if (driller)
        driller->Init(this, id);
}

// The stored 1 is also what the loop in StartCR polls, so the countdown can begin without a
// restart.
void DrillerGarage::Unlock() {
    if (GameObject* unlockedGarage = unlockObject.Get())
        unlockedGarage->SetActive(true);
    Write(StorageKeys::kGarageUnlockedSuffix, 1);
}

// The new length applies from the next new truck; a countdown already running keeps its seconds.
// Level 2 picks kTimes[1], 40 s.
void DrillerGarage::SetDrillerProductionTime(int level) {
    static constexpr int32_t kTimes[] = {50, 40, 30};
    if (level >= 1 && level <= 3)
        drillerProductionTime = kTimes[level - 1];
}

void DrillerGarage::SetOilAmount(int level) {
    static constexpr float kAmounts[] = {200.0f, 300.0f, 400.0f};
    if (level >= 1 && level <= 3)
        oilAmountForDriller = kAmounts[level - 1];
}

void DrillerGarage::OnTriggerEnter(Collider& other) {
    if (!Player::OfBody(other))
        return;
    const PaletteCheck* check = GetComponent<PaletteCheck>();
    if (!check || !check->isCompleted())
        return;
    // With the countdown running and no icon there is nothing to obtain, so no hold starts.
    // BuildDriller tests both again when the ring is full, because they can change during the
    // hold.
    if (timer() > 0 && !mAdIconShown)
        return;
    // An earlier hold is stopped first, otherwise two routines would fill the same ring.
    interactRoutine.Stop();
    interactRoutine = StartRoutine(HoldRing::HoldCR(*this, progressImage, [self = Ref<DrillerGarage>(this)] {
        if (self)
            self->BuildDriller(-1);
    }));
}

void DrillerGarage::OnTriggerExit(Collider& other) {
    if (!Player::OfBody(other))
        return;
    HoldRing::Release(progressImage.Get(), interactRoutine);
}
