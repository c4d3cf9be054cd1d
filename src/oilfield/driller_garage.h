#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class Image;
class TextLabel;
}  // namespace platform

class Driller;

/// Makes driller trucks: once unlocked, a countdown runs; at 0 standing still in the zone for a second
/// takes a free truck, and while it runs a rewarded video buys one. Rebuilds its drillers at start.
class DrillerGarage : public platform::Component {
public:
    /// Stored counters are capped here: each one is a truck rebuilt at every start.
    static constexpr int32_t kMaxDrillerCounter = 10000;
    /// The rewarded placement that buys a truck.
    static constexpr const char* kRewardedPlacement = "driller";
    static constexpr const char* kReadyText = "Build\nDriller";

    /// The door: triggers "Open" and "Close".
    platform::Ref<platform::Animator> animator;
    /// The unlocked garage, active once unlocked.
    platform::Ref<platform::GameObject> unlockObject;
    /// The countdown runs only while at most this many drillers are active.
    int32_t maxDrillerAmount = 5;
    /// Countdown length, seconds (0 or less counts as 0).
    int32_t drillerProductionTime = 20;
    /// Per-level driller oil figure kept on the garage.
    float oilAmountForDriller = 100.0f;
    /// The hold-to-build ring.
    platform::Ref<platform::Image> progressImage;
    /// The countdown or "Build\nDriller".
    platform::Ref<platform::TextLabel> timerText;
    platform::Ref<Driller> drillerTemplate;
    /// The video icon, shown while a video can buy a truck.
    platform::Ref<platform::GameObject> adImageObject;
    /// Drillers alive (kept by the drillers).
    int32_t activeDrillerCount = 0;
    platform::RoutineHandle interactRoutine;

    /// Stored: unlocked.
    bool unlocked() const;
    /// Stored seconds of countdown left, never below 0.
    int32_t timer() const;
    void setTimer(int32_t seconds) const;
    /// Stored number of drillers ever made, clamped to [0, kMaxDrillerCounter] at read.
    int32_t drillerCounter() const;
    void setDrillerCounter(int32_t count) const;

    /// Id -1 asks for a new driller: free at countdown 0, else for a video while the icon shows.
    void BuildDriller(int id);
    /// Creates a driller from the template (a new one restarts the countdown) and initialises it.
    void AddDriller(int id);
    /// Activates the unlocked garage and stores it.
    void Unlock();
    /// Refreshes the countdown text and the video icon.
    void SetTimer();
    /// Upgrade levels 1..3: countdown 50, 40, 30 s; other levels change nothing.
    void SetDrillerProductionTime(int level);
    /// Upgrade levels 1..3: 200, 300, 400; other levels change nothing.
    void SetOilAmount(int level);
    /// The countdown text for `seconds`: "mm:ss", or "Build\nDriller" at 0 or less.
    static std::string TimerText(int32_t seconds);
    /// Whether the video icon is shown.
    bool AdIconShown() const;

    void OnFirstEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    /// The stored key beside the garage's name for `suffix` (one of the garage's suffix constants).
    const std::string& Key(std::string_view suffix) const;
    /// The stored value beside the garage's name, clamped to [low, high]; one warning per key when it is not.
    int32_t ReadClamped(std::string_view suffix, int32_t low, int32_t high) const;
    void Write(std::string_view suffix, int32_t value) const;
    void StartVideoWatch();
    void SetAdIcon(bool shown);
    platform::Routine StartCR();
    platform::Routine VideoWatchCR();

    platform::RoutineHandle mVideoWatch;
    bool mAdIconShown = false;
    /// A video has been asked for and not answered yet.
    bool mAwaitingVideo = false;
    uint32_t mVideoRequest = 0;
    /// Keys whose out-of-range value has been reported already.
    mutable std::set<std::string> mWarnedKeys;
    /// Keys composed so far, by suffix; a deque keeps the references handed out valid.
    mutable std::deque<std::pair<std::string_view, std::string>> mKeys;
};
