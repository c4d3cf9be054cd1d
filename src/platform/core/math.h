#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// Largest finite float; stands in for "no limit" in distances and timers.
constexpr float kMaxFloat = 3.4028235e38f;

// ---- Rotations. World: y up, +z forward, +x right; angles in degrees. ----

/// Rotation for Euler angles in degrees (x = pitch, y = yaw, z = roll): roll first, then pitch, then yaw.
glm::quat EulerToQuat(glm::vec3 degrees);
/// Euler angles in degrees of a rotation, each in [0, 360); at pitch ±90 the roll is 0 and yaw takes it all.
glm::vec3 QuatToEuler(glm::quat rotation);
/// Unit direction on the ground plane for a yaw in degrees: (sin yaw, 0, cos yaw).
glm::vec3 Heading(float yawDegrees);
/// Rotation that turns +z onto normalize(forward) and +y as near to `up` as it can; zero forward gives
/// identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
/// Yaw in degrees [0, 360) of a direction seen from above (y ignored); 0 for a vertical or zero direction.
float YawOf(glm::vec3 direction);

// ---- Scalars. ----

/// Angle in degrees brought into [0, 360); NaN and infinity give 0.
float WrapAngle(float degrees);
/// t wrapped into [0, length); 0 when length is not positive or either is not finite.
float Repeat(float t, float length);
/// Shortest signed turn in degrees from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
/// Angle from a toward b along DeltaAngle(a, b); t clamped to [0, 1]; the result is not wrapped.
float LerpAngle(float a, float b, float t);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
/// a + (b - a) * t for any t.
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b as a fraction clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Value clamped to [0, 1]; NaN gives 0.
float Clamp01(float value);
/// Steps current toward target by at most maxDelta without passing it.
float MoveTowards(float current, float target, float maxDelta);
/// Angle in degrees of the point (x, y) from the +x axis toward +y, as atan2(y, x).
float Atan2Deg(float y, float x);
/// True when a and b differ by no more than float noise relative to their size.
bool Approximately(float a, float b);

// ---- Checked float to int: NaN gives 0, anything beyond the int32 range clamps to it. ----

/// Largest integer not above value.
int32_t FloorToInt(double value);
/// Smallest integer not below value.
int32_t CeilToInt(double value);
/// Integer part of value, toward zero.
int32_t TruncToInt(double value);
/// Nearest integer; halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0).
int32_t RoundToInt(double value);

// ---- Money: never wraps, sticks at the int32 limits. ----

/// a + b clamped to the int32 range.
int32_t SaturatingAdd(int32_t a, int64_t b);
/// a - b clamped to the int32 range.
int32_t SaturatingSub(int32_t a, int64_t b);
/// a * b clamped to the int32 range.
int32_t SaturatingMul(int32_t a, int32_t b);

// ---- Colour: linear components, nominally in [0, 1]. ----

/// RGBA colour.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// Exact component-wise equality.
    friend bool operator==(const Colour&, const Colour&) = default;
};

/// Component-wise blend from `from` to `to`, t clamped to [0, 1].
Colour Lerp(Colour from, Colour to, float t);
/// Hue, saturation and value of a colour, each in [0, 1] (hue in [0, 1)); alpha is dropped.
glm::vec3 RgbToHsv(Colour colour);
/// Colour of a hue (wrapped into [0, 1)), saturation and value in [0, 1], with alpha a.
Colour HsvToRgb(float h, float s, float v, float a = 1.0f);
/// Blend through HSV taking the short way round the hue circle; t clamped to [0, 1].
Colour LerpHsv(Colour from, Colour to, float t);

}  // namespace platform
