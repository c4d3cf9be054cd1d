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
#include "platform/core/time.h"
#include "platform/scene/formatted_log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr double kWarningGrowSeconds = 0.4;
constexpr double kWarningHoldSeconds = 1.5;
constexpr double kWarningShrinkSeconds = 0.4;

Transform* FindMainCamera(World& world) {
    if (auto* brain = world.FindObjectOfType<CameraBrain>())
        return &brain->GetTransform();
    if (GameObject* tagged = world.FindWithTag("MainCamera"))
        return &tagged->GetTransform();
    return nullptr;
}

}  // namespace

int32_t GameManager::SessionMinutes(Process& process) {
    return process.Prefs().GetInt(kSessionMinutesKey, 0);
}
void GameManager::SetSessionMinutes(Process& process, int32_t minutes) {
    process.Prefs().SetInt(kSessionMinutesKey, minutes);
}

int32_t GameManager::TotalConstructionsBought(Process& process) {
    return process.Prefs().GetInt(kTotalConstructionsKey, 0);
}
void GameManager::SetTotalConstructionsBought(Process& process, int32_t count) {
    // Dashboards count levels from 0: the first construction reports the count before it.
    Analytics::LogEvent(process, "Level", {{"level", TotalConstructionsBought(process)}});
    process.Prefs().SetInt(kTotalConstructionsKey, count);
}

int32_t GameManager::TotalOilDrills(Process& process) {
    return process.Prefs().GetInt(kTotalOilDrillsKey, 0);
}
void GameManager::SetTotalOilDrills(Process& process, int32_t count) {
    process.Prefs().SetInt(kTotalOilDrillsKey, count);
}

int32_t GameManager::TotalDrillersBought(Process& process) {
    return process.Prefs().GetInt(kTotalDrillersBoughtKey, 0);
}
void GameManager::SetTotalDrillersBought(Process& process, int32_t count) {
    process.Prefs().SetInt(kTotalDrillersBoughtKey, count);
}

float GameManager::SessionCarrySeconds() const {
    Process* process = GetProcess();
    return process ? process->Prefs().GetFloat(kSessionCarrySecondsKey, 0.0f) : 0.0f;
}

void GameManager::SetSessionCarrySeconds(float seconds) const {
    if (Process* process = GetProcess())
        process->Prefs().SetFloat(kSessionCarrySecondsKey, seconds);
}

void GameManager::OnCreate() {
    World& world = *GetWorld();
    Process& process = world.GetProcess();
    // The registry first: everything below may already reach for it.
    Lazy& lazy = Lazy::Of(process);
    lazy.gameManager = this;
    lazy.mainCameraTransform = FindMainCamera(world);
    lazy.tarnAudioSource = tarnAudioSource;

    world.GetClock().SetTargetFrameRate(kTargetFrameRate);

    // The connection ends with the manager anyway, so the handler never outlives this scene.
    // The handler holds the process, not the manager: the process outlives every scene.
    AdService& ads = AdService::Of(process);
    mAdsInitialized = ads.Initialized().Connect([&process] { AdService::Of(process).ToggleBanner(true); });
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
        CurrentGame(world.GetProcess()).money += kDevelopmentMoney;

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
    // With the slack routine waits use, 3600 frames of 1/60 s make a minute however the sum rounds.
    if (!TimeReached(mSessionTimer, kSecondsPerMinute))
        return;

    // At most one minute per frame; any excess is counted on the following frames.
    Process& process = GetWorld()->GetProcess();
    const int32_t minutes = SaturatingAdd(SessionMinutes(process), 1);
    SetSessionMinutes(process, minutes);
    // Formatted on the stack and sent without a parameter list: this runs every minute of play.
    WriteFormatted(LogWriter(&process.GetLog()), LogLevel::Normal, "[TARN][ANALYTICS] Session time: {}",
                   minutes);
    Analytics::LogEvent(process, "PlayTime", "progress", TotalConstructionsBought(process));
    Analytics::CheckLvlConversions(process);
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
