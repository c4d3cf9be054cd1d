#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

/// How Clock::SetTimeScale took a requested scale, so that callers with a log can report bad values.
enum class TimeScaleChange { Applied, ClampedToZero, Rejected };

/// The world's clocks. Advanced once per frame before anything else runs; everything reads it, nothing
/// in the engine reads real time. Seconds are doubles so that long sessions keep microsecond precision.
class Clock {
public:
    /// A fixed 50 Hz physics step: handling that smooths by a share per step depends on it.
    static constexpr double kFixedDeltaTime = 0.02;
    /// 2026-01-01T00:00:00Z, so headless runs see the same dates every time unless a test sets one.
    static constexpr double kDefaultWallClockStart = 1767225600.0;

    /// Scaled seconds of this frame (the fixed step while physics steps run); 0 at time scale 0.
    double DeltaTime() const { return mInPhysicsStep ? kFixedDeltaTime : mDeltaTime; }
    double UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    /// Scaled seconds since the process started; survives scene loads.
    double Time() const { return mTime; }
    double UnscaledTime() const { return mUnscaledTime; }
    double FixedDeltaTime() const { return kFixedDeltaTime; }
    uint64_t FrameCount() const { return mFrameCount; }

    float TimeScale() const { return mTimeScale; }
    /// Takes effect from the next frame: the scale is read once, when a frame begins. A negative scale
    /// becomes 0 and one that is not a finite number is refused (the scale in force stays), because
    /// scaled time running backwards or turning into NaN would leave every wait and tween unfinished.
    TimeScaleChange SetTimeScale(float scale) {
        if (!std::isfinite(scale))
            return TimeScaleChange::Rejected;
        if (scale < 0.0f) {
            mTimeScale = 0.0f;
            return TimeScaleChange::ClampedToZero;
        }
        mTimeScale = scale;
        return TimeScaleChange::Applied;
    }

    int TargetFrameRate() const { return mTargetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { mTargetFrameRate = framesPerSecond; }
    /// The frame length a headless run uses when not told otherwise: 1 / target rate, 1/60 by default.
    double DefaultDeltaTime() const { return mTargetFrameRate > 0 ? 1.0 / mTargetFrameRate : 1.0 / 60.0; }

    /// Wall-clock seconds since the Unix epoch: where it was last set plus the unscaled time since then.
    /// Kept as that sum rather than advanced frame by frame: adding 1/60 s to 1.77e9 s each frame would
    /// lose about a microsecond every ten seconds. A run sets it at start; tests may jump it.
    double WallNow() const { return mWallBase + (mUnscaledTime - mUnscaledAtWallBase); }
    void SetWallNow(double secondsSinceEpoch) {
        mWallBase = secondsSinceEpoch;
        mUnscaledAtWallBase = mUnscaledTime;
    }

    /// Begins a frame of `unscaledSeconds`.
    void BeginFrame(double unscaledSeconds) {
        if (unscaledSeconds < 0)
            unscaledSeconds = 0;
        mUnscaledDeltaTime = unscaledSeconds;
        mDeltaTime = unscaledSeconds * mTimeScale;
        mTime += mDeltaTime;
        mUnscaledTime += unscaledSeconds;
        ++mFrameCount;
    }
    void SetInPhysicsStep(bool inStep) { mInPhysicsStep = inStep; }

private:
    double mDeltaTime = 0;
    double mUnscaledDeltaTime = 0;
    double mTime = 0;
    double mUnscaledTime = 0;
    double mWallBase = kDefaultWallClockStart;
    double mUnscaledAtWallBase = 0;
    uint64_t mFrameCount = 0;
    float mTimeScale = 1.0f;
    int mTargetFrameRate = -1;
    bool mInPhysicsStep = false;
};

}  // namespace platform
