#pragma once

#include <cstddef>
#include <vector>

namespace platform {

/// One key of a curve: value and tangents (slope per unit of time) at a time.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

/// An authored curve, evaluated as cubic Hermite segments between keys and held flat outside them.
struct Curve {
    std::vector<CurveKey> keys;

    /// Value at time t; 0 for a curve without keys.
    float Evaluate(float t) const {
        if (keys.empty())
            return 0.0f;
        if (t <= keys.front().time)
            return keys.front().value;
        if (t >= keys.back().time)
            return keys.back().value;
        size_t i = 1;
        while (keys[i].time < t)
            ++i;
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        const float span = b.time - a.time;
        if (span <= 0.0f)
            return b.value;
        const float s = (t - a.time) / span;
        const float s2 = s * s;
        const float s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
    }

    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1) {
        const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
        return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
    }

    friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace platform
