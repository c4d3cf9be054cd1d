#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Past this |sin pitch| the yaw and roll axes line up and only their sum is known.
constexpr double kGimbalSin = 0.999999;
// Decoded angles this close to a full turn are float noise around zero; 360 would show in the inspector.
constexpr float kSnapToZeroDegrees = 1e-4f;

int32_t ClampToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(kInt32Min)) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= static_cast<double>(kInt32Max)) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, kInt32Min, kInt32Max));
}

float WrapDecoded(double degrees) {
    const float wrapped = WrapAngle(static_cast<float>(degrees));
    return std::abs(DeltaAngle(wrapped, 0.0f)) < kSnapToZeroDegrees ? 0.0f : wrapped;
}

glm::quat ShortestArcFromForward(glm::vec3 to) {
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    const float cosine = glm::dot(forward, to);
    if (cosine < -0.999999f) {
        // Straight back: any axis across +z works; yaw keeps the up side up.
        return glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    const glm::vec3 axis = glm::cross(forward, to);
    const float axisLength = glm::length(axis);
    if (axisLength < 1e-7f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::angleAxis(std::atan2(axisLength, cosine), axis / axisLength);
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
    // Most turns are about one axis (a heading, a spinner's yaw): an angle of zero is the identity, so its
    // sine, cosine and product are left out, which changes no bit of the result but the sign of a zero.
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    if (degrees.y != 0.0f)
        turn = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0.0f, 1.0f, 0.0f));
    if (degrees.x != 0.0f)
        turn = turn * glm::angleAxis(glm::radians(degrees.x), glm::vec3(1.0f, 0.0f, 0.0f));
    if (degrees.z != 0.0f)
        turn = turn * glm::angleAxis(glm::radians(degrees.z), glm::vec3(0.0f, 0.0f, 1.0f));
    return turn;
}

glm::vec3 QuatToEuler(glm::quat rotation) {
    // Work in double: near the poles float loses the small terms that decide yaw and roll.
    double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    if (!(norm > 0.0) || !std::isfinite(norm)) {
        return glm::vec3(0.0f);
    }
    w /= norm;
    x /= norm;
    y /= norm;
    z /= norm;

    // The matrix entries that R = Ry(yaw) * Rx(pitch) * Rz(roll) pins down; mRC is row R, column C.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double sinPitch = std::clamp(-m12, -1.0, 1.0);
    const double pitch = std::asin(sinPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (std::abs(sinPitch) < kGimbalSin) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: put the whole turn in yaw so the horizon-free view keeps roll 0.
        yaw = std::atan2(-m20, m00);
    }
    return glm::vec3(WrapDecoded(pitch * kRadToDeg), WrapDecoded(yaw * kRadToDeg),
                     WrapDecoded(roll * kRadToDeg));
}

glm::vec3 Heading(float yawDegrees) {
    const float radians = glm::radians(yawDegrees);
    return glm::vec3(std::sin(radians), 0.0f, std::cos(radians));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength > 0.0f) || !std::isfinite(forwardLength)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 f = forward / forwardLength;
    const glm::vec3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    if (!(sideLength > 1e-6f) || !std::isfinite(sideLength)) {
        // Up is useless along the view line, so tilt straight from +z and keep right as right.
        return ShortestArcFromForward(f);
    }
    const glm::vec3 right = side / sideLength;
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float YawOf(glm::vec3 direction) {
    if (direction.x == 0.0f && direction.z == 0.0f) {
        return 0.0f;
    }
    return WrapAngle(Atan2Deg(direction.x, direction.z));
}

float WrapAngle(float degrees) {
    return Repeat(degrees, 360.0f);
}

float Repeat(float t, float length) {
    // NaN and infinity have no place on the circle; 0 keeps later int conversions defined.
    if (!(length > 0.0f) || !std::isfinite(t) || !std::isfinite(length)) {
        return 0.0f;
    }
    float result = std::fmod(t, length);
    if (result < 0.0f) {
        result += length;
    }
    // A tiny negative remainder plus length rounds to length itself.
    return result >= length ? 0.0f : result;
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float Clamp01(float value) {
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

float MoveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if (std::abs(delta) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, delta);
}

float Atan2Deg(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * kRadToDeg);
}

bool Approximately(float a, float b) {
    if (a == b) {
        return true;
    }
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) <= std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}

int32_t FloorToInt(double value) {
    return ClampToInt32(std::floor(value));
}

int32_t CeilToInt(double value) {
    return ClampToInt32(std::ceil(value));
}

int32_t TruncToInt(double value) {
    return ClampToInt32(std::trunc(value));
}

int32_t RoundToInt(double value) {
    // Rounded by hand rather than with nearbyint, which follows whatever rounding mode the thread has set.
    if (!std::isfinite(value)) {
        return ClampToInt32(value);
    }
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for doubles
    double rounded = below;
    if (fraction > 0.5) {
        rounded = below + 1.0;
    } else if (fraction == 0.5) {
        rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    }
    return ClampToInt32(rounded);
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    // Anything past ±2^33 saturates anyway; clamping first keeps the int64 sum from overflowing.
    constexpr int64_t kReach = int64_t{1} << 33;
    return ClampToInt32(int64_t{a} + std::clamp(b, -kReach, kReach));
}

int32_t SaturatingSub(int32_t a, int64_t b) {
    constexpr int64_t kReach = int64_t{1} << 33;
    return ClampToInt32(int64_t{a} - std::clamp(b, -kReach, kReach));
}

int32_t SaturatingMul(int32_t a, int32_t b) {
    return ClampToInt32(int64_t{a} * int64_t{b});
}

Colour Lerp(Colour from, Colour to, float t) {
    const float k = Clamp01(t);
    return Colour{LerpUnclamped(from.r, to.r, k), LerpUnclamped(from.g, to.g, k),
                  LerpUnclamped(from.b, to.b, k), LerpUnclamped(from.a, to.a, k)};
}

glm::vec3 RgbToHsv(Colour colour) {
    const float maxC = std::max({colour.r, colour.g, colour.b});
    const float minC = std::min({colour.r, colour.g, colour.b});
    const float chroma = maxC - minC;
    float hue = 0.0f;
    if (chroma > 0.0f) {
        if (maxC == colour.r) {
            hue = (colour.g - colour.b) / chroma;
        } else if (maxC == colour.g) {
            hue = 2.0f + (colour.b - colour.r) / chroma;
        } else {
            hue = 4.0f + (colour.r - colour.g) / chroma;
        }
        hue = Repeat(hue / 6.0f, 1.0f);
    }
    const float saturation = maxC > 0.0f ? chroma / maxC : 0.0f;
    return glm::vec3(hue, saturation, maxC);
}

Colour HsvToRgb(float h, float s, float v, float a) {
    const float hue = Repeat(h, 1.0f) * 6.0f;
    const float chroma = v * s;
    const float sector = std::floor(hue);
    const float fraction = hue - sector;
    const float p = v - chroma;
    const float q = v - chroma * fraction;
    const float t = v - chroma * (1.0f - fraction);
    switch (static_cast<int>(sector)) {
        case 0:
            return Colour{v, t, p, a};
        case 1:
            return Colour{q, v, p, a};
        case 2:
            return Colour{p, v, t, a};
        case 3:
            return Colour{p, q, v, a};
        case 4:
            return Colour{t, p, v, a};
        default:
            return Colour{v, p, q, a};
    }
}

Colour LerpHsv(Colour from, Colour to, float t) {
    const float k = Clamp01(t);
    glm::vec3 a = RgbToHsv(from);
    glm::vec3 b = RgbToHsv(to);
    // Grey, white and black have no hue of their own: borrow the other end's so the blend does not swing
    // through red on its way from white to blue.
    if (a.y == 0.0f || a.z == 0.0f) {
        a.x = b.x;
    }
    if (b.y == 0.0f || b.z == 0.0f) {
        b.x = a.x;
    }
    float hueDelta = Repeat(b.x - a.x, 1.0f);
    if (hueDelta > 0.5f) {
        hueDelta -= 1.0f;
    }
    return HsvToRgb(a.x + hueDelta * k, LerpUnclamped(a.y, b.y, k), LerpUnclamped(a.z, b.z, k),
                    LerpUnclamped(from.a, to.a, k));
}

}  // namespace platform
