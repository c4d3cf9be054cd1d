#pragma once

#include <cstdint>
#include <string>

#include "frame/tarn_audio_source.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/signal.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text_label.h"

/// The scene root: registers the scene-wide singletons, starts the session (60 frames per second, the
/// ads and the banner), counts whole minutes of play across launches and keeps the progress counters.
/// The counters are properties over the preferences store: every read goes to the store and every write
/// stores at once, in the process named.
class GameManager : public platform::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr double kSecondsPerMinute = 60.0;
    /// A stored part-minute outside [0, this] is not a real carry and counts as 0.
    static constexpr double kMaxCarrySeconds = 86400.0;
    /// What the Space development key adds to the balance.
    static constexpr int32_t kDevelopmentMoney = 1000;

    static constexpr const char* kSessionMinutesKey = "session-minutes";
    static constexpr const char* kSessionCarrySecondsKey = "session-carry-seconds";
    static constexpr const char* kTotalConstructionsKey = "total-construction-count";
    static constexpr const char* kTotalOilDrillsKey = "total-drill-count";
    static constexpr const char* kTotalDrillersBoughtKey = "total-driller-bought";

    /// The label Warning shows.
    platform::Ref<platform::TextLabel> warningText;
    /// The camera used while driving the forklift.
    platform::Ref<platform::VirtualCamera> forkliftVCAM;
    /// Registered in Lazy as the shared one-shot source.
    platform::Ref<TarnAudioSource> tarnAudioSource;

    /// Whole minutes of play since install (the analytics "level").
    static int32_t SessionMinutes(platform::Process& process);
    static void SetSessionMinutes(platform::Process& process, int32_t minutes);
    /// Constructions built live. Writing first logs "Level" with the count stored before the write.
    static int32_t TotalConstructionsBought(platform::Process& process);
    static void SetTotalConstructionsBought(platform::Process& process, int32_t count);
    /// Oil drills completed.
    static int32_t TotalOilDrills(platform::Process& process);
    static void SetTotalOilDrills(platform::Process& process, int32_t count);
    /// Drillers bought.
    static int32_t TotalDrillersBought(platform::Process& process);
    static void SetTotalDrillersBought(platform::Process& process, int32_t count);

    /// Shows `warning` on `warningText`: grows it in 0.4 s, holds 1.5 s, shrinks it in 0.4 s (scaled time).
    /// Runs on the game manager, so a caller that stops its own routines does not leave the label up.
    platform::RoutineHandle Warning(std::string warning);
    /// The gear button: passes the tap to the forklift, if there is one.
    void OnGearChange();
    /// The exit button: switches the forklift camera off (if set), then lands the forklift (if any).
    void OnForkliftExit();

    /// Seconds played toward the next minute.
    double SessionTimer() const { return mSessionTimer; }
    /// True while the play clock runs (the app has focus and is not paused).
    bool TickTimer() const { return mTickTimer; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnAppFocus(bool hasFocus) override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

private:
    float SessionCarrySeconds() const;
    void SetSessionCarrySeconds(float seconds) const;

    platform::Routine WarningCR(std::string warning);
    void CountPlayTime(double seconds);

    /// `_sessionTimer`: kept in double so that long sessions do not drift.
    double mSessionTimer = 0.0;
    /// `_tickTimer`.
    bool mTickTimer = false;
    /// The last frame length that held no suspended time.
    double mLastFrameSeconds = 1.0 / kTargetFrameRate;
    /// The next frame is the first after coming back, and its length may hold the whole absence.
    bool mReturning = false;
    platform::ScopedConnection mAdsInitialized;
};
