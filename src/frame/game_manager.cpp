#include "frame/game_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "frame/ad_service.h"
#include "frame/analytics.h"
#include "frame/current_game.h"
#include "frame/forklift_controls.h"
#include "frame/lazy.h"
#include "platform/cameras/camera_brain.h"
#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scene/tweens/tweens.h"

using namespace platform;

namespace {

constexpr double kWarningGrowSeconds = 0.4;
constexpr double kWarningHoldSeconds = 1.5;
constexpr double kWarningShrinkSeconds = 0.4;
// The same slack routine waits use, so that 3600 frames of 1/60 s make a minute however the sum rounds.
constexpr double kTimeSlack = RoutineScheduler::kTimeEpsilon;

int32_t ReadInt(const char* key) {
    Process* process = Process::Current();
    return process ? process->Prefs().GetInt(key, 0) : 0;
}

void WriteInt(const char* key, int32_t value) {
    if (Process* process = Process::Current())
        process->Prefs().SetInt(key, value);
}

Transform* FindMainCamera(World& world) {
    if (auto* brain = world.FindObjectOfType<CameraBrain>())
        return &brain->GetTransform();
    if (GameObject* tagged = world.FindWithTag("MainCamera"))
        return &tagged->GetTransform();
    return nullptr;
}

}  // namespace

int32_t GameManager::SessionMinutes() {
    return ReadInt(kSessionMinutesKey);
}
void GameManager::SetSessionMinutes(int32_t minutes) {
    WriteInt(kSessionMinutesKey, minutes);
}

int32_t GameManager::TotalConstructionsBought() {
    return ReadInt(kTotalConstructionsKey);
}
void GameManager::SetTotalConstructionsBought(int32_t count) {
    if (!Process::Current())
        return;
    // Dashboards count levels from 0: the first construction reports the count before it.
    Analytics::LogEvent("Level", {{"level", TotalConstructionsBought()}});
    WriteInt(kTotalConstructionsKey, count);
}

int32_t GameManager::TotalOilDrills() {
    return ReadInt(kTotalOilDrillsKey);
}
void GameManager::SetTotalOilDrills(int32_t count) {
    WriteInt(kTotalOilDrillsKey, count);
}

int32_t GameManager::TotalDrillersBought() {
    return ReadInt(kTotalDrillersBoughtKey);
}
void GameManager::SetTotalDrillersBought(int32_t count) {
    WriteInt(kTotalDrillersBoughtKey, count);
}

float GameManager::SessionCarrySeconds() {
    Process* process = Process::Current();
    return process ? process->Prefs().GetFloat(kSessionCarrySecondsKey, 0.0f) : 0.0f;
}

void GameManager::SetSessionCarrySeconds(float seconds) {
    if (Process* process = Process::Current())
        process->Prefs().SetFloat(kSessionCarrySecondsKey, seconds);
}

void GameManager::OnCreate() {
    World& world = *GetWorld();
    // The registry first: everything below may already reach for it.
    Lazy& lazy = Lazy::Get();
    lazy.gameManager = this;
    lazy.mainCameraTransform = FindMainCamera(world);
    lazy.tarnAudioSource = tarnAudioSource;

    world.GetClock().SetTargetFrameRate(kTargetFrameRate);

    // The handler captures nothing, so it stays harmless if the ads report after this scene has gone; the
    // connection ends with the manager anyway.
    AdService& ads = AdService::Current();
    mAdsInitialized = ads.Initialized().Connect([] { AdService::Current().ToggleBanner(true); });
    ads.Initialize();

    // A carry that is not a plausible part-minute (NaN would stop the clock for good, 1e30 would count a
    // minute every frame for ever, a negative one would wait hours) starts the minute over.
    const float carry = SessionCarrySeconds();
    double timer = carry;
    if (!std::isfinite(carry) || carry < 0.0f || carry > kMaxCarrySeconds) {
        world.GetLog().Warning(fmt::format(
            "[TARN][ANALYTICS] Stored session carry {} is not between 0 and {} s; counting from 0", carry,
            kMaxCarrySeconds));
        timer = 0.0;
    }
    mSessionTimer = timer;
    mTickTimer = true;
}

void GameManager::OnUpdate() {
    World& world = *GetWorld();
    if (world.GetKeyboard().GetKeyDown("Space"))
        CurrentGame::money += kDevelopmentMoney;

    double frameSeconds = world.GetClock().UnscaledDeltaTime();
    if (mReturning) {
        // The first frame after coming back may span the whole time away; it counts as a normal frame.
        frameSeconds = std::min(frameSeconds, mLastFrameSeconds);
        mReturning = false;
    } else if (mTickTimer) {
        mLastFrameSeconds = frameSeconds;
    }
    if (!mTickTimer)
        return;
    CountPlayTime(frameSeconds);
}

void GameManager::CountPlayTime(double seconds) {
    mSessionTimer += seconds;
    if (mSessionTimer < kSecondsPerMinute - kTimeSlack)
        return;

    // At most one minute per frame; any excess is counted on the following frames.
    const int32_t minutes = SaturatingAdd(SessionMinutes(), 1);
    SetSessionMinutes(minutes);
    GetWorld()->GetLog().Info(fmt::format("[TARN][ANALYTICS] Session time: {}", minutes));
    Analytics::LogEvent("PlayTime", {{"progress", TotalConstructionsBought()}});
    Analytics::CheckLvlConversions();
    mSessionTimer = std::max(0.0, mSessionTimer - kSecondsPerMinute);
}

void GameManager::OnAppFocus(bool hasFocus) {
    mTickTimer = hasFocus;
    if (hasFocus) {
        mReturning = true;
    } else {
        SetSessionCarrySeconds(static_cast<float>(mSessionTimer));
    }
}

void GameManager::OnAppPause(bool paused) {
    mTickTimer = !paused;
    if (paused) {
        SetSessionCarrySeconds(static_cast<float>(mSessionTimer));
    } else {
        mReturning = true;
    }
}

void GameManager::OnDestroy() {
    mAdsInitialized.Disconnect();
}

RoutineHandle GameManager::Warning(std::string warning) {
    return StartRoutine(WarningCR(std::move(warning)));
}

Routine GameManager::WarningCR(std::string warning) {
    TextLabel* label = warningText.Get();
    if (!label)
        co_return;
    label->text = std::move(warning);
    KillTweens(*label);
    TweenScale(label->GetTransform(), 1.0f, kWarningGrowSeconds).SetEase(Ease::OutBack);
    co_await wait::Seconds{kWarningHoldSeconds};
    // A second warning may have restarted the grow meanwhile; this one still shrinks the label.
    label = warningText.Get();
    if (!label)
        co_return;
    TweenScale(label->GetTransform(), 0.0f, kWarningShrinkSeconds).SetEase(Ease::InBack);
}

void GameManager::OnGearChange() {
    if (auto* forklift = GetWorld()->FindObjectOfType<ForkliftControls>())
        forklift->OnGearChangeButtonClicked();
}

void GameManager::OnForkliftExit() {
    auto* forklift = GetWorld()->FindObjectOfType<ForkliftControls>();
    if (VirtualCamera* camera = forkliftVCAM.Get())
        camera->GetGameObject().SetActive(false);
    if (forklift)
        forklift->Land();
}
