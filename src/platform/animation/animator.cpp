/*
 * Keeps animation parameters and turns track requests into timed calls on an object's components.
 * Setters and Play only store or queue; OnLateUpdate later starts and stops tracks, advances the
 * clips, gathers due events into mPending and then dispatches them by operation name through the
 * type registry. mStates runs parallel to tracks by index and is resized at the start of an
 * evaluation, so code running between evaluations or during dispatch has to check its indices
 * against both.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// A frame far longer than the clip would otherwise loop for ever; the oldest rounds are skipped.
constexpr double kMaxRoundsPerEvaluation = 1000.0;

// The operation as declared on the class or one of its registered bases, with `self` moved to that base.
const OperationInfo* FindNoArgumentOperation(const TypeInfo& type, void*& self, std::string_view name) {
    // Goes from the most derived class towards the base, so an operation registered on the derived
    // class wins over one of the same name further down.
    for (const TypeInfo* current = &type; current; current = current->base) {
        for (const OperationInfo& operation : current->operations) {
            if (!operation.takesInt && operation.name == name)
                return &operation;
        }
        // Without a conversion the pointer cannot be moved to the base, so the search ends rather
        // than call with a wrong address.
        if (!current->base || !current->toBase)
            break;
        // Moved only after this class's own operations were tried, so `self` fits the class whose
        // operation is returned.
        self = current->toBase(self);
    }
    return nullptr;
}

}  // namespace

uint64_t Animator::Frame() const {
    const World* world = GetWorld();
    return world ? world->GetClock().FrameCount() : 0;
}

// Latching happens once per name, while history and count grow with every call: setting "Open"
// twice before an evaluation gives one latched entry, two records and a count of 2.
void Animator::SetTrigger(std::string_view name) {
    if (std::find(mLatched.begin(), mLatched.end(), name) == mLatched.end())
        mLatched.emplace_back(name);
    // Half is dropped at once so that the shift is not paid on every call: at 4096 records the
    // oldest 2048 go, and the new one makes 2049.
    if (mHistory.size() >= kHistoryLimit) {
        mHistory.erase(mHistory.begin(), mHistory.begin() + static_cast<std::ptrdiff_t>(kHistoryLimit / 2));
    }
    mHistory.push_back({Frame(), std::string(name)});
    for (auto& [key, count] : mTriggerCounts) {
        if (key == name) {
            ++count;
            return;
        }
    }
    mTriggerCounts.emplace_back(std::string(name), 1);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(mLatched, [name](const std::string& latched) { return latched == name; });
}

bool Animator::GetTrigger(std::string_view name) const {
    return std::find(mLatched.begin(), mLatched.end(), name) != mLatched.end();
}

size_t Animator::TriggerCount(std::string_view name) const {
    const size_t* count = FindParam(mTriggerCounts, name);
    return count ? *count : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetParam(mBools, name, value);
}

bool Animator::GetBool(std::string_view name) const {
    const bool* value = FindParam(mBools, name);
    return value && *value;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetParam(mFloats, name, value);
}

float Animator::GetFloat(std::string_view name) const {
    const float* value = FindParam(mFloats, name);
    return value ? *value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    SetParam(mIntegers, name, value);
}

int Animator::GetInteger(std::string_view name) const {
    const int* value = FindParam(mIntegers, name);
    return value ? *value : 0;
}

void Animator::SetLayerWeight(int index, float weight) {
    // NaN has to be refused here because it compares false with both bounds, so the clamp below
    // would not bring it into range.
    if (index < 0 || index >= kMaxLayers || !std::isfinite(weight)) {
        if (World* world = GetWorld()) {
            world->GetLog().Error(
                fmt::format("[ANIM] animator on '{}': layer weight {} for layer {} refused; "
                            "expected a layer in [0, {}) and a finite weight",
                            GetGameObject().Name(), weight, index, kMaxLayers));
        }
        return;
    }
    const auto layer = static_cast<size_t>(index);
    if (mLayerWeights.size() <= layer) {
        const size_t first = mLayerWeights.size();
        mLayerWeights.resize(layer + 1, 0.0f);
        // The first growth must give the base layer its default of 1, or setting another layer
        // would silence it. Setting layer 2 to 0.5 first stores 1, 0, 0.5.
        if (first == 0)
            mLayerWeights[0] = 1.0f;
    }
    mLayerWeights[layer] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < mLayerWeights.size()) {
        return mLayerWeights[static_cast<size_t>(index)];
    }
    return index == 0 ? 1.0f : 0.0f;
}

// An empty name is dropped, since it would match tracks authored without a state. Requests made
// while the animator is off wait in the queue.
void Animator::Play(std::string_view state) {
    if (!state.empty())
        mPlayRequests.emplace_back(state);
}

bool Animator::IsPlaying(std::string_view state) const {
    // Both sizes bound the loop because tracks may have been edited since mStates was last
    // resized.
    for (size_t i = 0; i < tracks.size() && i < mStates.size(); ++i) {
        if (mStates[i].running && tracks[i].state == state)
            return true;
    }
    return false;
}

bool Animator::IsTrackRunning(size_t index) const {
    return index < mStates.size() && mStates[index].running;
}

// Guards the divisions by length in CollectEvents. The warning key holds the index, so a slot is
// reported once even if another bad track takes its place.
bool Animator::ValidTrack(size_t index) {
    const AnimationTrack& track = tracks[index];
    if (std::isfinite(track.length) && track.length > 0.0f)
        return true;
    std::string key = fmt::format("length {}", index);
    if (std::find(mWarned.begin(), mWarned.end(), key) == mWarned.end()) {
        mWarned.push_back(std::move(key));
        if (World* world = GetWorld()) {
            world->GetLog().Error(
                fmt::format("[ANIM] animator on '{}': tracks[{}] ('{}') has length {}; expected "
                            "a finite length above 0, the track does not run",
                            GetGameObject().Name(), index, track.state, track.length));
        }
    }
    return false;
}

void Animator::StartTrack(size_t index) {
    TrackState& state = mStates[index];
    // A running clip is left alone, so repeated requests do not rewind it.
    if (state.running || !ValidTrack(index))
        return;
    state.running = true;
    state.fresh = true;
    state.elapsed = 0.0;
    const std::vector<AnimationEvent>& events = tracks[index].events;
    // The order is fixed at the start; editing event times while the clip runs does not sort them
    // again.
    state.order.resize(events.size());
    for (size_t i = 0; i < events.size(); ++i)
        state.order[i] = i;
    // An insertion sort: stable like std::stable_sort, without the scratch buffer that one takes from the
    // heap on every start (a track has a handful of events).
    for (size_t i = 1; i < state.order.size(); ++i) {
        const size_t moving = state.order[i];
        size_t at = i;
        // The strict comparison keeps equal times in list order: times 0.5, 0.25, 0, 0.5 give the
        // order 2, 1, 0, 3.
        for (; at > 0 && events[moving].time < events[state.order[at - 1]].time; --at)
            state.order[at] = state.order[at - 1];
        state.order[at] = moving;
    }
}

void Animator::StopTrack(size_t index) {
    mStates[index].running = false;
}

void Animator::CollectEvents(size_t index, double from, double to) {
    // Events fire at time + k × length (k = 0 only for a clip that plays once) within (from, to], with the
    // slack of timed waits: an event authored at k frames' worth of seconds fires on exactly that frame.
    const AnimationTrack& track = tracks[index];
    const TrackState& state = mStates[index];
    const double length = track.length;
    // A fresh clip passes -1 as `from`, which would give a negative round without the lower bound
    // of 0.
    double firstRound = std::max(0.0, std::floor(from / length));
    // The slack lets a new round count when `to` lands a hair short of its boundary, so its time-0
    // events are not a frame late.
    const double lastRound = track.loop ? std::floor((to + kTimeEpsilon) / length) : 0.0;
    firstRound = std::max(firstRound, lastRound - kMaxRoundsPerEvaluation);
    for (double round = firstRound; round <= lastRound; round += 1.0) {
        for (size_t event : state.order) {
            // The order was built when the clip started, and the event list may have shrunk since.
            if (event >= track.events.size())
                continue;
            const double at =
                round * length + std::clamp(static_cast<double>(track.events[event].time), 0.0, length);
            // Both ends use the same test, so an event let through by the slack in one window is
            // not fired again by the next. With length 1 and an event at 0.25, the window from 2.2
            // to 2.3 contains 2.25 and fires it once.
            if (!TimeReached(from, at) && TimeReached(to, at))
                mPending.push_back({index, event});
        }
    }
}

void Animator::OnLateUpdate() {
    // Lets the firing loop at the end notice that an operation destroyed this animator.
    const Ref<Animator> self(this);
    if (mStates.size() != tracks.size())
        mStates.resize(tracks.size());

    // Requests since the last evaluation: entry tracks once, then plays, then triggers in the order set.
    if (!mEvaluated) {
        mEvaluated = true;
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (tracks[i].playOnStart)
                StartTrack(i);
        }
    }
    // Plays come before triggers, so a stop trigger latched in the same frame ends a clip that
    // Play has just started.
    for (const std::string& state : mPlayRequests) {
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (tracks[i].state == state)
                StartTrack(i);
        }
    }
    mPlayRequests.clear();
    std::erase_if(mLatched, [&](const std::string& trigger) {
        // Tracks use an empty name for "no trigger", so an empty latched name must not match them.
        if (trigger.empty())
            return false;
        bool used = false;
        for (size_t i = 0; i < tracks.size(); ++i) {
            const AnimationTrack& track = tracks[i];
            // Stopping is tested first, so one name used for both start and stop toggles the clip.
            // With "Close" latched before "Open" a running clip restarts from 0; the other way
            // round it ends up stopped. A stop trigger that finds no running track is not used up
            // by it.
            if (mStates[i].running && track.stopTrigger == trigger) {
                StopTrack(i);
                used = true;
            } else if (!mStates[i].running && track.trigger == trigger) {
                // The trigger counts as used even when StartTrack refuses a malformed track.
                StartTrack(i);
                used = true;
            } else if (track.trigger == trigger) {
                used = true;  // already running: the clip goes on
            }
        }
        return used;
    });

    // Advance every running clip and gather what falls due; nothing is called until all are advanced.
    const double seconds = GetWorld()->GetClock().DeltaTime();
    mPending.clear();
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackState& state = mStates[i];
        if (!state.running)
            continue;
        const double length = tracks[i].length;
        if (state.fresh) {
            state.fresh = false;
            // The window from -1 to 0 catches only time-0 events, and this frame's delta is not
            // added. At 60 frames a second a clip started in frame 2 therefore reaches 0.25 s in
            // frame 17.
            CollectEvents(i, -1.0, 0.0);
            continue;
        }
        const double from = state.elapsed;
        state.elapsed += seconds;
        // Collected before any wrap or stop, so a step across the end still sees the closing
        // events and the next rounds.
        CollectEvents(i, from, state.elapsed);
        if (!tracks[i].loop) {
            if (TimeReached(state.elapsed, length))
                StopTrack(i);
        } else if (state.elapsed >= length) {
            // Whole rounds dropped so that a clip looping for hours keeps its precision.
            const double rounds = std::floor(state.elapsed / length);
            // For a length of 0.1, an elapsed time of 0.35 drops three rounds and goes on from
            // about 0.05.
            state.elapsed -= rounds * length;
        }
    }

    // Fire. A called operation may set triggers, switch things off, destroy objects or edit the tracks:
    // each event is checked against the current state before it goes out.
    for (size_t i = 0; i < mPending.size(); ++i) {
        // `self` is tested first, because asking a destroyed animator whether it is enabled would
        // touch dead memory. Events left in the queue are cleared by the next evaluation.
        if (!self || !IsActiveAndEnabled())
            return;
        Dispatch(mPending[i]);
    }
}

void Animator::Dispatch(const PendingEvent& pending) {
    // An earlier event of the same evaluation may have shortened the tracks or their event lists,
    // so the stored indices are checked again.
    if (pending.track >= tracks.size() || pending.track >= mStates.size())
        return;
    const std::vector<AnimationEvent>& events = tracks[pending.track].events;
    if (pending.event >= events.size())
        return;
    // Copied: the operations may edit `tracks`, which owns the name.
    mOperation = events[pending.event].operation;

    // The receivers are copied into weak references first: components added by an operation do not
    // get this event, and destroyed ones read as null. Activity is checked between events, not
    // between receivers, so the remaining components still get an event whose first receiver
    // switched the object off.
    mReceivers.clear();
    for (const auto& component : GetGameObject().Components())
        mReceivers.emplace_back(component.get());
    bool received = false;
    for (const Ref<Component>& receiver : mReceivers) {
        Component* component = receiver.Get();
        if (!component)
            continue;
        const TypeInfo& type = component->GetType();
        if (!type.fromObject)
            continue;
        // The lookup moves this pointer to the class that declares the operation, so the call must
        // use `target` and not `component`.
        void* target = type.fromObject(component);
        const OperationInfo* operation = FindNoArgumentOperation(type, target, mOperation);
        if (!operation)
            continue;
        received = true;
        operation->call(target, 0);
    }
    if (received)
        return;
    // Keyed by operation name alone, so several tracks with the same unanswered name share one
    // warning.
    std::string key = "receiver " + mOperation;
    if (std::find(mWarned.begin(), mWarned.end(), key) != mWarned.end())
        return;
    mWarned.push_back(std::move(key));
    if (World* world = GetWorld()) {
        world->GetLog().Warning(
            fmt::format("[ANIM] animator on '{}': event '{}' of tracks[{}] has no receiver; "
                        "no component of the object has a registered operation of that name",
                        GetGameObject().Name(), mOperation, pending.track));
    }
}

}  // namespace platform
