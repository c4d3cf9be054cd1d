/*
 * Drives property animations and plain timers from creation to slot reuse. Create fills a record
 * and appends its slot to the creation order; Update advances the tweens, fires the completions it
 * gathered and recycles ended slots. Handles name a record by slot and generation, and retiring a
 * tween bumps the generation, so old handles go stale at once while the record and its callables
 * stay put until recycling. Getters, setters and callbacks may re-enter the manager, so a tween is
 * checked again after calling out to them.
 */
#include "platform/scene/tweens/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {

// Create moves a slot from Free to Live, Update from Live to Finishing, Retire from either alive
// state to Dead, and Recycle from Dead back to Free.
enum class Status : uint8_t {
    Free,
    Live,
    // Completed in this tween phase; the completion callback is still to come.
    Finishing,
    // Killed or completed; the slot is recycled at the end of the next tween phase.
    Dead,
};

glm::vec4 Combine(TweenKind kind, const glm::vec4& base, const glm::vec4& offset) {
    if (kind == TweenKind::Quat) {
        using Q = TweenTraits<glm::quat>;
        // Base times offset turns in the base's own axes; swapping the factors would turn in the
        // outer ones.
        return Q::Pack(glm::normalize(Q::Unpack(base) * Q::Unpack(offset)));
    }
    return base + offset;
}

std::string TargetName(Handle target) {
    Object* object = HandleTable::Resolve(target);
    if (!object) {
        return target ? "a destroyed object" : "no target";
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        return fmt::format("'{}'", gameObject->Name());
    }
    if (auto* transform = dynamic_cast<Transform*>(object)) {
        return fmt::format("'{}'", transform->GetGameObject().Name());
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        const std::string& type = component->GetType().name;
        return fmt::format("{} of '{}'", type.empty() ? "a component" : "the " + type,
                           component->GetGameObject().Name());
    }
    return "an object";
}

}  // namespace

// Generations start at 1 and skip 0, so a default handle's generation matches no record. Create
// leaves the generation alone when it reuses a slot, which keeps earlier handles from reaching the
// new tween.
struct TweenManager::Record {
    uint32_t generation = 1;
    Status status = Status::Free;
    bool started = false;
    bool unscaled = false;
    bool relative = false;
    // A from tween: the start value is the from value, not whatever the property holds at the start.
    bool fromFixed = false;
    Ease ease = kDefaultEase;
    TweenKind kind = TweenKind::None;
    TweenBlend blend = TweenBlend::Lerp;
    Handle target;
    std::string_view label;
    uint64_t createdFrame = 0;
    // Both clocks are noted at creation, so SetUnscaled can change clocks later and still measure
    // from the same moment.
    double originScaled = 0;
    double originUnscaled = 0;
    double delay = 0;
    double duration = 0;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    float jumpPower = 0.0f;
    int jumps = 1;
    std::vector<glm::vec3> shakeOffsets;
    TweenGetter get;
    TweenSetter set;
    TweenEndResolver resolveEnd;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    bool Alive() const { return status == Status::Live || status == Status::Finishing; }
};

TweenManager::TweenManager(const Clock& clock, Log* log) : mClock(clock), mLog(log) {}

TweenManager::~TweenManager() = default;

// The pointer outlives the tween, since records are not freed while the manager lives; the status
// is what a callback can change, so callers look again after calling out.
TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= mRecords.size()) {
        return nullptr;
    }
    Record& record = *mRecords[index];
    return record.generation == generation && record.Alive() ? &record : nullptr;
}

const TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

void TweenManager::Error(const Record& record, std::string_view problem) const {
    if (mLog) {
        mLog->Error(fmt::format("[TWEEN] {} on {}: {}", record.label, TargetName(record.target), problem));
    }
}

// A kind of None makes a timer, which needs no target, getter or setter. A refusal returns a
// default handle, on which chained settings do nothing.
Tween TweenManager::Create(TweenDesc desc) {
    const auto refuse = [&](std::string_view problem) {
        if (mLog) {
            mLog->Error(fmt::format("[TWEEN] {} on {}: {}; no tween made", desc.label,
                                    TargetName(desc.target), problem));
        }
        return Tween();
    };
    if (desc.kind != TweenKind::None) {
        if (!desc.target) {
            return refuse("an animated property needs a target");
        }
        if (!HandleTable::Resolve(desc.target)) {
            return refuse("the target is already destroyed");
        }
        if (!desc.get || !desc.set) {
            return refuse("the property has no getter or no setter");
        }
    }
    if (!std::isfinite(desc.duration)) {
        if (mLog) {
            mLog->Error(fmt::format("[TWEEN] {} on {}: duration {} is not a number of seconds; using 0",
                                    desc.label, TargetName(desc.target), desc.duration));
        }
        desc.duration = 0;
    }

    uint32_t slot;
    if (!mFree.empty()) {
        slot = mFree.back();
        mFree.pop_back();
    } else {
        slot = static_cast<uint32_t>(mRecords.size());
        // Records sit behind pointers, so growing the vector moves no record, and a reference held
        // across a callback that creates tweens stays good.
        mRecords.push_back(std::make_unique<Record>());
    }
    Record& record = *mRecords[slot];
    record.status = Status::Live;
    record.started = false;
    record.unscaled = false;
    record.relative = false;
    record.fromFixed = false;
    record.ease = kDefaultEase;
    record.kind = desc.kind;
    record.blend = desc.blend;
    record.target = desc.target;
    record.label = desc.label;
    // Timing reads the same clocks as seconds waits, so a tween and a wait begun together end together.
    record.createdFrame = mClock.FrameCount();
    record.originScaled = mClock.Time();
    record.originUnscaled = mClock.UnscaledTime();
    record.delay = 0;
    record.duration = desc.duration;
    record.start = glm::vec4(0.0f);
    record.end = desc.end;
    record.jumpPower = desc.jumpPower;
    record.jumps = std::max(1, desc.jumps);
    // Into the room the slot's last shake left.
    record.shakeOffsets.assign(desc.shakeOffsets.begin(), desc.shakeOffsets.end());
    record.get = std::move(desc.get);
    record.set = std::move(desc.set);
    record.resolveEnd = std::move(desc.resolveEnd);
    record.onUpdate = nullptr;
    record.onComplete = std::move(desc.onComplete);
    mOrder.push_back(slot);
    ++mActive;
    return Tween(this, slot, record.generation);
}

// The delay counts from the tween's creation, not from this call: a delay of 2 set 0.5 seconds
// after creation leaves 1.5 to wait. A later call replaces the earlier delay, and a negative one
// becomes 0.
void TweenManager::SetDelay(uint32_t index, uint32_t generation, double seconds) {
    Record* record = Find(index, generation);
    if (!record) {
        return;
    }
    if (record->started) {
        Error(*record, "SetDelay after the tween started; ignored");
        return;
    }
    if (!std::isfinite(seconds)) {
        Error(*record, fmt::format("delay {} is not a number of seconds; using 0", seconds));
        seconds = 0;
    }
    record->delay = std::max(0.0, seconds);
}

void TweenManager::SetEase(uint32_t index, uint32_t generation, Ease ease) {
    if (Record* record = Find(index, generation)) {
        record->ease = ease;
    }
}

void TweenManager::SetUnscaled(uint32_t index, uint32_t generation, bool unscaled) {
    if (Record* record = Find(index, generation)) {
        record->unscaled = unscaled;
    }
}

void TweenManager::SetRelative(uint32_t index, uint32_t generation, bool relative) {
    Record* record = Find(index, generation);
    if (!record) {
        return;
    }
    if (record->started || record->fromFixed) {
        Error(*record, "SetRelative after the tween started or was turned into a from tween; ignored");
        return;
    }
    if (record->kind == TweenKind::None || record->resolveEnd || record->blend == TweenBlend::Shake) {
        Error(*record, "this tween has no end value to offset; SetRelative ignored");
        return;
    }
    record->relative = relative;
}

// The current value becomes the end; the given value, the resolved end or the tween's own end
// becomes the start. With the property at 10 and an end of 4, it jumps to 4 and returns to 10; a
// relative tween jumps to 14 instead.
void TweenManager::MakeFrom(uint32_t index, uint32_t generation, const glm::vec4* value, TweenKind kind) {
    Record* record = Find(index, generation);
    if (!record) {
        return;
    }
    if (record->started || record->fromFixed) {
        Error(*record, "From must come before the tween starts, once; ignored");
        return;
    }
    if (record->kind == TweenKind::None || record->blend == TweenBlend::Shake) {
        Error(*record, "this tween has no end value to start from; From ignored");
        return;
    }
    if (value && kind != record->kind) {
        Error(*record, fmt::format("From({}) on a {} tween; ignored", TweenKindName(kind),
                                   TweenKindName(record->kind)));
        return;
    }
    Object* target = HandleTable::Resolve(record->target);
    if (!target) {
        return;
    }
    const glm::vec4 current = record->get(*target);
    glm::vec4 from;
    if (value) {
        from = record->relative ? Combine(record->kind, current, *value) : *value;
    } else if (record->resolveEnd) {
        from = record->resolveEnd(*target, current);
    } else {
        from = record->relative ? Combine(record->kind, current, record->end) : record->end;
    }
    // The getter may have done anything; only a tween still alive takes the change.
    record = Find(index, generation);
    if (!record) {
        return;
    }
    // Both ends are absolute now. Clearing the relative flag and the resolver keeps Begin from
    // computing the end a second time.
    record->start = from;
    record->end = current;
    record->fromFixed = true;
    record->relative = false;
    record->resolveEnd = nullptr;
    // The target is resolved afresh because the getter or resolver may have destroyed it. Writing
    // now puts the property on the from value before any delay has run out.
    if ((target = HandleTable::Resolve(record->target))) {
        record->set(*target, from);
    }
}

void TweenManager::SetOnUpdate(uint32_t index, uint32_t generation, TweenCallback callback) {
    if (Record* record = Find(index, generation)) {
        record->onUpdate = std::move(callback);
    }
}

void TweenManager::SetOnComplete(uint32_t index, uint32_t generation, TweenCallback callback) {
    if (Record* record = Find(index, generation)) {
        record->onComplete = std::move(callback);
    }
}

void TweenManager::Kill(uint32_t index, uint32_t generation, bool complete) {
    Record* record = Find(index, generation);
    if (!record) {
        return;
    }
    if (complete) {
        CompleteNow(*record);
    } else {
        Retire(*record);
    }
}

double TweenManager::Elapsed(const Record& record) const {
    return record.unscaled ? mClock.UnscaledTime() - record.originUnscaled
                           : mClock.Time() - record.originScaled;
}

// Fixes both ends, once per tween, before its first value is written. Callers must check the tween
// afterwards, since the getter or resolver may have killed it.
void TweenManager::Begin(Record& record, Object& target) {
    record.started = true;
    if (record.kind == TweenKind::None) {
        return;
    }
    if (!record.fromFixed) {
        record.start = record.get(target);
    }
    if (record.blend == TweenBlend::Shake) {
        // A shake ends where it began, so the exact write at completion restores the rest
        // rotation.
        record.end = record.start;
    } else if (record.resolveEnd) {
        record.end = record.resolveEnd(target, record.start);
    } else if (record.relative) {
        record.end = Combine(record.kind, record.start, record.end);
    }
}

// Progress comes in within 0 to 1, but the eased value may leave that range, and Lerp and Jump
// then carry past the ends.
glm::vec4 TweenManager::Blend(const Record& record, float progress) const {
    const float eased = Evaluate(record.ease, progress);
    switch (record.blend) {
        case TweenBlend::Lerp:
            return record.start + (record.end - record.start) * eased;
        case TweenBlend::Slerp: {
            using Q = TweenTraits<glm::quat>;
            return Q::Pack(glm::normalize(glm::slerp(Q::Unpack(record.start), Q::Unpack(record.end), eased)));
        }
        case TweenBlend::Jump: {
            glm::vec4 position = record.start + (record.end - record.start) * eased;
            // Hops keep even timing whatever the ease does to the travel.
            const float hops = progress * static_cast<float>(record.jumps);
            const float phase = hops - std::floor(hops);
            // The factor 4 * phase * (1 - phase) is 0 at both ends of a hop and 1 in its middle.
            // With 2 jumps and a power of 3, progress 0.25 gives phase 0.5 and the full rise of 3;
            // progress 0.5 gives phase 0, back on the path.
            position.y += record.jumpPower * 4.0f * phase * (1.0f - phase);
            return position;
        }
        case TweenBlend::Shake: {
            const size_t count = record.shakeOffsets.size();
            if (count == 0) {
                return record.start;
            }
            // Keys: rest, each offset, rest again; an overshooting ease must not run past the last.
            const float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(count + 1);
            // With 3 offsets there are 4 segments. An eased 0.5 gives along 2, exactly the second
            // offset; an eased 1 gives along 4, which the cap turns into segment 3 with within 1,
            // landing on the closing rest key.
            const size_t segment = std::min(static_cast<size_t>(along), count);
            const float within = along - static_cast<float>(segment);
            const auto key = [&](size_t i) {
                return i == 0 || i > count ? glm::vec3(0.0f) : record.shakeOffsets[i - 1];
            };
            const glm::vec3 offset = key(segment) + (key(segment + 1) - key(segment)) * within;
            using Q = TweenTraits<glm::quat>;
            return Q::Pack(glm::normalize(Q::Unpack(record.start) * EulerToQuat(offset)));
        }
    }
    return record.end;
}

// Jumps to the end value and completes outside the normal frame step, with no OnUpdate call. A
// destroyed target retires the tween without its completion callback.
void TweenManager::CompleteNow(Record& record) {
    if (record.target) {
        Object* target = HandleTable::Resolve(record.target);
        if (!target) {
            Retire(record);
            return;
        }
        // A tween still in its delay has not read its start, so a relative or resolved end must be
        // worked out before the jump.
        if (!record.started) {
            Begin(record, *target);
            if (!record.Alive()) {
                return;
            }
        }
        // A finishing tween already sits on its end value, and a newer tween may have moved on since.
        if (record.set && record.status == Status::Live) {
            record.set(*target, record.end);
            if (!record.Alive()) {
                return;
            }
        }
    }
    // Retiring comes before the callback, so the handle reads inactive inside it and a Kill from
    // there cannot fire it twice.
    Retire(record);
    // The record is not recycled before the next tween phase ends, so the callback can run in place.
    if (record.onComplete) {
        record.onComplete();
    }
}

void TweenManager::Retire(Record& record) {
    // Without this check a second retirement would count the tween out of mActive twice.
    if (!record.Alive()) {
        return;
    }
    // The callables are left alone because one of them may be the code now running; Recycle
    // releases them.
    record.status = Status::Dead;
    if (++record.generation == 0) {
        record.generation = 1;
    }
    --mActive;
}

void TweenManager::Update() {
    const uint64_t frame = mClock.FrameCount();
    mFinishing.clear();

    // 1. Advance, in creation order so that the newest tween on a property wins. Callbacks may add
    //    tweens (they wait for the next frame, past `count`) and kill any; records never move, so
    //    holding one across a callback is fine, but its status must be read again afterwards.
    const size_t count = mOrder.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = mOrder[i];
        Record& record = *mRecords[slot];
        // The frame test also covers tweens made earlier in this frame, so a tween's first step
        // comes a frame after its creation at the earliest.
        if (record.status != Status::Live || record.createdFrame == frame) {
            continue;
        }
        Object* target = nullptr;
        if (record.target) {
            target = HandleTable::Resolve(record.target);
            if (!target) {
                Retire(record);
                continue;
            }
        }
        const double elapsed = Elapsed(record);
        if (!TimeReached(elapsed, record.delay)) {
            continue;
        }
        if (!record.started) {
            if (target) {
                Begin(record, *target);
            } else {
                record.started = true;
            }
            if (record.status != Status::Live) {
                continue;
            }
        }
        // Measured from the end of the delay, not from the frame that noticed it, so a long frame
        // loses no time: delay 1, duration 2 and elapsed 1.5 give 0.5 active and progress 0.25.
        const double active = elapsed - record.delay;
        const bool done = TimeReached(active, record.duration);
        if (record.set) {
            const float progress =
                done ? 1.0f : std::clamp(static_cast<float>(active / record.duration), 0.0f, 1.0f);
            // The last update lands exactly on the end value, not on a float's worth short of it.
            record.set(*target, done ? record.end : Blend(record, progress));
            if (record.status != Status::Live) {
                continue;
            }
        }
        if (record.onUpdate) {
            record.onUpdate();
            if (record.status != Status::Live) {
                continue;
            }
        }
        if (done) {
            // Finishing still counts as alive, so the handle reads active until its completion
            // turn below, which comes after the whole advancing pass.
            record.status = Status::Finishing;
            mFinishing.push_back(slot);
        }
    }

    // 2. Completion callbacks, in creation order. A tween killed by an earlier callback never completes.
    for (size_t i = 0; i < mFinishing.size(); ++i) {
        Record& record = *mRecords[mFinishing[i]];
        if (record.status != Status::Finishing) {
            continue;
        }
        Retire(record);
        // A target deleted by an earlier callback takes its tweens' callbacks with it.
        if (record.target && !HandleTable::Resolve(record.target)) {
            continue;
        }
        if (record.onComplete) {
            record.onComplete();
        }
    }

    // 3. Recycle the slots of every tween that ended since the last tween phase.
    Recycle();
}

// Runs in two passes because destroying a callable may run code that creates tweens, which appends
// to mOrder; that must not happen while erase_if walks it.
void TweenManager::Recycle() {
    mReleased.clear();
    std::erase_if(mOrder, [this](uint32_t slot) {
        if (mRecords[slot]->status != Status::Dead) {
            return false;
        }
        mReleased.push_back(slot);
        return true;
    });
    for (const uint32_t slot : mReleased) {
        Record& record = *mRecords[slot];
        // Moved out first: a callback's captures may run code (and make tweens) as they die.
        auto get = std::move(record.get);
        auto set = std::move(record.set);
        auto resolveEnd = std::move(record.resolveEnd);
        auto onUpdate = std::move(record.onUpdate);
        auto onComplete = std::move(record.onComplete);
        record.get = nullptr;
        record.set = nullptr;
        record.resolveEnd = nullptr;
        record.onUpdate = nullptr;
        record.onComplete = nullptr;
        record.status = Status::Free;
        // The slot is offered only once its fields are cleared: the moved-out callables die at the
        // end of this block, and a tween their captures create may take this very slot.
        mFree.push_back(slot);
    }
}

// The list must be sorted by address, since it is searched by bisection. Tweens without a target
// are left alone, while those whose target no longer resolves are retired too. Nothing here calls
// back, so mOrder can be walked directly.
void TweenManager::KillTargets(const std::vector<const Object*>& sortedTargets) {
    if (sortedTargets.empty()) {
        return;
    }
    for (const uint32_t slot : mOrder) {
        Record& record = *mRecords[slot];
        if (!record.Alive() || !record.target) {
            continue;
        }
        const Object* target = HandleTable::Resolve(record.target);
        if (!target || std::binary_search(sortedTargets.begin(), sortedTargets.end(), target)) {
            Retire(record);
        }
    }
}

// Returns how many tweens this call ended. Targets are matched by handle without resolving them,
// so a tween on an already destroyed target counts until it is retired.
int TweenManager::KillTweensOn(std::span<const Handle> targets, bool complete) {
    // Snapshot first: completion callbacks may add and kill tweens while we go. The snapshot borrows the
    // kept buffer, so a kill a callback makes meanwhile gets a buffer of its own.
    std::vector<std::pair<uint32_t, uint32_t>> matching = std::move(mKillSnapshot);
    matching.clear();
    for (const uint32_t slot : mOrder) {
        const Record& record = *mRecords[slot];
        if (!record.Alive() || !record.target) {
            continue;
        }
        if (std::find(targets.begin(), targets.end(), record.target) != targets.end()) {
            matching.emplace_back(slot, record.generation);
        }
    }
    int killed = 0;
    for (const auto& [slot, generation] : matching) {
        // An earlier completion callback may have ended this tween; its generation then no longer
        // matches, and it is not counted.
        Record* record = Find(slot, generation);
        if (!record) {
            continue;
        }
        ++killed;
        if (complete) {
            CompleteNow(*record);
        } else {
            Retire(*record);
        }
    }
    matching.clear();
    // A nested kill may have left a buffer of its own here; the larger one is kept for the next
    // call.
    if (matching.capacity() > mKillSnapshot.capacity())
        mKillSnapshot = std::move(matching);
    return killed;
}

// Tweens waiting for their delay or for their completion callback count too; an empty list of
// targets gives false.
bool TweenManager::IsTweening(std::span<const Handle> targets) const {
    for (const uint32_t slot : mOrder) {
        const Record& record = *mRecords[slot];
        if (record.Alive() && record.target &&
            std::find(targets.begin(), targets.end(), record.target) != targets.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
