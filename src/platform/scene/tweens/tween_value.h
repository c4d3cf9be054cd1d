/*
 * Gives every animatable value type one common form, a glm::vec4, and a TweenKind tag, so the code
 * that blends and stores tweens needs no templates. Code generic over a value type goes through
 * TweenTraits: it packs the end value and what the getter returns, and unpacks what the setter is
 * handed. A type with no specialisation falls to the primary template, which lets a static_assert
 * or a requires clause turn it away at compile time.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/math.h"

namespace platform {

/// The value types a tween can animate. Values travel inside the manager as four floats.
enum class TweenKind : uint8_t { None, Float, Vec2, Vec3, Vec4, Colour, Quat };

/// Lower-case name of a kind, for log lines.
constexpr std::string_view TweenKindName(TweenKind kind) {
    switch (kind) {
        case TweenKind::None:
            return "none";
        case TweenKind::Float:
            return "float";
        case TweenKind::Vec2:
            return "vec2";
        case TweenKind::Vec3:
            return "vec3";
        case TweenKind::Vec4:
            return "vec4";
        case TweenKind::Colour:
            return "colour";
        case TweenKind::Quat:
            return "quat";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a kind added without a name.
    return "unknown";
}

/// How one value type packs into the manager's four floats. Quaternions pack as (x, y, z, w).
template <class T>
struct TweenTraits {
    // There is deliberately no kKind, Pack or Unpack here, so test kSupported before naming them;
    // using them for such a type does not compile.
    static constexpr bool kSupported = false;
};

template <>
struct TweenTraits<float> {
    static constexpr bool kSupported = true;
    static constexpr TweenKind kKind = TweenKind::Float;
    // The value always sits in x and the spare floats are zero: 2.5 packs as (2.5, 0, 0, 0).
    static glm::vec4 Pack(float value) { return {value, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const glm::vec4& packed) { return packed.x; }
};

template <>
struct TweenTraits<glm::vec2> {
    static constexpr bool kSupported = true;
    static constexpr TweenKind kKind = TweenKind::Vec2;
    static glm::vec4 Pack(glm::vec2 value) { return {value, 0.0f, 0.0f}; }
    static glm::vec2 Unpack(const glm::vec4& packed) { return {packed.x, packed.y}; }
};

template <>
struct TweenTraits<glm::vec3> {
    static constexpr bool kSupported = true;
    static constexpr TweenKind kKind = TweenKind::Vec3;
    static glm::vec4 Pack(glm::vec3 value) { return {value, 0.0f}; }
    static glm::vec3 Unpack(const glm::vec4& packed) { return {packed.x, packed.y, packed.z}; }
};

template <>
struct TweenTraits<glm::vec4> {
    static constexpr bool kSupported = true;
    static constexpr TweenKind kKind = TweenKind::Vec4;
    static glm::vec4 Pack(glm::vec4 value) { return value; }
    static glm::vec4 Unpack(const glm::vec4& packed) { return packed; }
};

template <>
struct TweenTraits<Colour> {
    static constexpr bool kSupported = true;
    static constexpr TweenKind kKind = TweenKind::Colour;
    static glm::vec4 Pack(Colour value) { return {value.r, value.g, value.b, value.a}; }
    static Colour Unpack(const glm::vec4& packed) { return {packed.x, packed.y, packed.z, packed.w}; }
};

template <>
struct TweenTraits<glm::quat> {
    static constexpr bool kSupported = true;
    static constexpr TweenKind kKind = TweenKind::Quat;
    static glm::vec4 Pack(glm::quat value) { return {value.x, value.y, value.z, value.w}; }
    static glm::quat Unpack(const glm::vec4& packed) {
        // The glm::quat constructor takes w first, while the packed form keeps it last. The
        // identity packs as (0, 0, 0, 1) and must come back as glm::quat(1, 0, 0, 0).
        return glm::quat(packed.w, packed.x, packed.y, packed.z);
    }
};

}  // namespace platform
