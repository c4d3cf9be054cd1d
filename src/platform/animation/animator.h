#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animation_track.h"
#include "platform/scene/component.h"

namespace platform {

/// A recording animator. It keeps the parameters game code sets (triggers, bools, floats, integers),
/// layer weights and the history of triggers, for tests to read; no pose is computed and root motion
/// never moves anything. Names are free text: an unknown name is stored or read as a default, never
/// an error. Parameters may be set while the object is inactive.
///
/// Authored tracks stand in for the controller's clips: a start trigger (or Play with the track's state)
/// runs a clip of a given length that calls named operations at given times on the object's components;
/// a stop trigger ends it. Tracks are evaluated once per frame in the late-update phase (after updates,
/// agents, tweens and routines, so requests made anywhere earlier in the frame count at once), on scaled
/// time, while the animator is enabled on an active object (clips pause while it is not). A trigger that
/// some track starts or stops is consumed there; any other trigger stays latched until ResetTrigger, as an
/// asset would keep it. Events go to every component of the object that has the operation, enabled or not,
/// in attach order; what they do (switch things off, destroy, set triggers, edit tracks) is safe, and the
/// events still due in that evaluation are dropped once the animator is off.
class Animator final : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// One call of SetTrigger: the frame it came in and the name.
    struct TriggerRecord {
        uint64_t frame = 0;
        std::string name;
    };

    /// Oldest history records are dropped past this many, so long sessions stay bounded.
    static constexpr size_t kHistoryLimit = 4096;
    /// Highest layer index plus one that weights are kept for.
    static constexpr int kMaxLayers = 32;

    /// Name of the controller asset the object was authored with; kept as data, nothing runs it.
    std::string controller;
    /// Kept as set; nothing is ever moved by animation.
    bool applyRootMotion = true;
    /// The clips that call operations on the object, started and stopped by triggers or states.
    std::vector<AnimationTrack> tracks;

    /// Latches the trigger (and records it in the history) until a track consumes it or it is reset.
    void SetTrigger(std::string_view name);
    /// Clears a latched trigger; nothing happens when it is not set.
    void ResetTrigger(std::string_view name);
    /// True while the trigger is latched.
    bool GetTrigger(std::string_view name) const;
    /// Stores a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// False for a name never set.
    bool GetBool(std::string_view name) const;
    /// Stores a float parameter as given.
    void SetFloat(std::string_view name, float value);
    /// 0 for a name never set.
    float GetFloat(std::string_view name) const;
    /// Stores an integer parameter.
    void SetInteger(std::string_view name, int value);
    /// 0 for a name never set.
    int GetInteger(std::string_view name) const;

    /// Weight of a layer, clamped to [0, 1]; an index outside [0, kMaxLayers) is refused with an error line.
    void SetLayerWeight(int index, float weight);
    /// 1 for the base layer and 0 for the others until set.
    float GetLayerWeight(int index) const;

    /// Starts the tracks whose state is `state` at the next evaluation; unknown states do nothing.
    void Play(std::string_view state);
    /// True while a track of that state runs.
    bool IsPlaying(std::string_view state) const;
    /// True while the track at that index of `tracks` runs.
    bool IsTrackRunning(size_t index) const;

    /// Every SetTrigger in call order (the newest kHistoryLimit).
    const std::vector<TriggerRecord>& TriggerHistory() const { return mHistory; }
    /// How many times a trigger was set since the animator was made, history limit or not.
    size_t TriggerCount(std::string_view name) const;

    /// Evaluates the tracks: starts and stops what was requested, advances the clips, fires their events.
    void OnLateUpdate() override;

private:
    struct TrackState {
        bool running = false;
        bool fresh = false;  // started in this evaluation: fires its time-0 events, no time passes yet
        double elapsed = 0.0;
        std::vector<size_t> order;  // event indices by time, list order for equal times
    };
    struct PendingEvent {
        size_t track;
        size_t event;
    };

    /// Runs a track from time 0 unless it runs already or is malformed.
    void StartTrack(size_t index);
    /// Ends a track at once; its remaining events never fire.
    void StopTrack(size_t index);
    /// False, with one error line per track, when the track cannot run (length not above 0).
    bool ValidTrack(size_t index);
    /// Queues the track's events that fall in the clip time window (from, to], in seconds since it began.
    void CollectEvents(size_t index, double from, double to);
    /// Calls one queued event's operation on the object's components as they are now.
    void Dispatch(const PendingEvent& pending);
    /// The world's frame count; 0 for templates.
    uint64_t Frame() const;

    template <class T>
    static const T* FindParam(const std::vector<std::pair<std::string, T>>& params, std::string_view name) {
        for (const auto& [key, value] : params) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
    template <class T>
    static void SetParam(std::vector<std::pair<std::string, T>>& params, std::string_view name, T value) {
        for (auto& [key, stored] : params) {
            if (key == name) {
                stored = value;
                return;
            }
        }
        params.emplace_back(std::string(name), value);
    }

    std::vector<std::string> mLatched;  // in the order they were set
    std::vector<std::pair<std::string, bool>> mBools;
    std::vector<std::pair<std::string, float>> mFloats;
    std::vector<std::pair<std::string, int>> mIntegers;
    std::vector<std::pair<std::string, size_t>> mTriggerCounts;
    std::vector<float> mLayerWeights;
    std::vector<TriggerRecord> mHistory;
    std::vector<std::string> mPlayRequests;

    std::vector<TrackState> mStates;
    std::vector<PendingEvent> mPending;
    std::vector<Ref<Component>> mReceivers;
    std::string mOperation;
    std::vector<std::string> mWarned;  // problems already reported, one line each
    bool mEvaluated = false;
};

}  // namespace platform
