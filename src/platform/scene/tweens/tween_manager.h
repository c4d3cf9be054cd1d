#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/handle.h"
#include "platform/core/inline_function.h"
#include "platform/scene/tweens/tween.h"
#include "platform/scene/tweens/tween_value.h"

namespace platform {

class Clock;
class Log;

/// How a tween travels between its ends.
enum class TweenBlend : uint8_t {
    /// Component-wise, extrapolating when the ease overshoots.
    Lerp,
    /// Quaternions along the shortest arc.
    Slerp,
    /// A position that hops: eased travel plus `jumps` arcs of `jumpPower` height, evenly spread in time.
    Jump,
    /// A rotation that wobbles through `shakeOffsets` and settles back on its start.
    Shake,
};

// A property's reader and writer, and the end chosen from the start value, kept inside the tween's record
// as its callbacks are: room for a caller's getter or setter of a few handles, wrapped once.
using TweenGetter = InlineFunction<glm::vec4(Object&), 64>;
using TweenSetter = InlineFunction<void(Object&, const glm::vec4&), 64>;
using TweenEndResolver = InlineFunction<glm::vec4(Object&, const glm::vec4&)>;

/// Everything a new tween needs. The functions in tweens.h fill it in; game code uses those.
struct TweenDesc {
    /// What made the tween ("TweenMove"), for log lines; must outlive the tween (a string literal).
    std::string_view label = "tween";
    /// The object whose property animates; none only for a tween with no property (a delayed call).
    Handle target;
    TweenKind kind = TweenKind::None;
    TweenBlend blend = TweenBlend::Lerp;
    /// Absolute end value, or the offset from the start once the tween is made relative.
    glm::vec4 end{0.0f};
    /// Seconds from start to end; 0 or less jumps to the end at the first update.
    double duration = 0;
    /// Reads and writes the property; called only while the target lives, with the target.
    TweenGetter get;
    TweenSetter set;
    /// When set, gives the end value from the start value when the tween starts (turn toward a point,
    /// match another object's rotation); the tween then ignores `end` and the relative setting.
    TweenEndResolver resolveEnd;
    /// Jump: height of each hop in world units, and how many hops.
    float jumpPower = 0.0f;
    int jumps = 1;
    /// Shake: Euler offsets in degrees from the start rotation, reached one after another at even steps.
    /// Read when the tween is made; the tween keeps its own copy.
    std::span<const glm::vec3> shakeOffsets;
    /// Called once at completion (a delayed call's work goes here).
    TweenCallback onComplete;
};

/// Runs every tween of a world. The world owns one, updates it in the tween phase (after navigation,
/// before routines) and kills the tweens of objects it destroys. Tweens on one property apply in creation
/// order, so the newest wins each frame; they run whatever their target's active or enabled state.
class TweenManager {
public:
    /// `log` (optional, outlives the manager) receives bad-input errors.
    explicit TweenManager(const Clock& clock, Log* log = nullptr);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Makes the tween described. It first advances in the next frame's tween phase. None (and an error
    /// line) when it cannot run: a property without a target, getter or setter.
    Tween Create(TweenDesc desc);

    /// The tween phase: scaled tweens advance on scaled time, unscaled ones on real time; every property
    /// update and its update callback in creation order, then the completion callbacks in creation order.
    void Update();
    /// Kills, without callbacks, every tween whose target is among the objects (sorted by address). The
    /// world calls it at the flush, before the objects are deleted.
    void KillTargets(const std::vector<const Object*>& sortedTargets);
    /// Kills every tween on any of the targets, in creation order; with `complete`, each first jumps to
    /// its end value and fires its completion callback. Returns how many were killed.
    int KillTweensOn(std::span<const Handle> targets, bool complete);
    /// Whether an active tween animates one of the targets.
    bool IsTweening(std::span<const Handle> targets) const;
    /// A list to fill a new tween's shake offsets in before Create copies them; the same list every time,
    /// so that shakes started again and again make no heap block.
    std::vector<glm::vec3>& ShakeScratch() { return mShakeScratch; }
    /// Tweens alive now: running, waiting for their delay, or completing in this tween phase.
    size_t ActiveCount() const { return mActive; }

private:
    friend class Tween;
    struct Record;

    Record* Find(uint32_t index, uint32_t generation);
    const Record* Find(uint32_t index, uint32_t generation) const;
    void SetDelay(uint32_t index, uint32_t generation, double seconds);
    void SetEase(uint32_t index, uint32_t generation, Ease ease);
    void SetUnscaled(uint32_t index, uint32_t generation, bool unscaled);
    void SetRelative(uint32_t index, uint32_t generation, bool relative);
    void MakeFrom(uint32_t index, uint32_t generation, const glm::vec4* value, TweenKind kind);
    void SetOnUpdate(uint32_t index, uint32_t generation, TweenCallback callback);
    void SetOnComplete(uint32_t index, uint32_t generation, TweenCallback callback);
    void Kill(uint32_t index, uint32_t generation, bool complete);

    double Elapsed(const Record& record) const;
    /// Reads the start value and settles the end value; the target must be alive.
    void Begin(Record& record, Object& target);
    glm::vec4 Blend(const Record& record, float progress) const;
    /// Jumps to the end, retires the record, then fires its completion callback.
    void CompleteNow(Record& record);
    void Retire(Record& record);
    void Recycle();
    void Error(const Record& record, std::string_view problem) const;

    const Clock& mClock;
    Log* mLog;
    // Records never move (callbacks run in place while new tweens are added) and slots are reused, so a
    // steady stream of tweens allocates nothing once the pool has grown.
    std::vector<std::unique_ptr<Record>> mRecords;
    // Slots of the records not yet recycled, in creation order: the order properties are applied in.
    std::vector<uint32_t> mOrder;
    std::vector<uint32_t> mFree;
    std::vector<uint32_t> mFinishing;
    std::vector<uint32_t> mReleased;
    // The buffer a kill by target snapshots its matches in, kept between kills.
    std::vector<std::pair<uint32_t, uint32_t>> mKillSnapshot;
    std::vector<glm::vec3> mShakeScratch;
    size_t mActive = 0;
};

}  // namespace platform
