/*
 * Turns authored control points into a world-space polyline with a running length per point, then
 * answers distance queries from it. The public queries call Refresh first; when an input differs
 * from the last build, it runs Sample for the local points, transforms them and sums the piece
 * lengths. PieceAt reads that table without refreshing it, so it must come after Refresh. The
 * queries are const but write the mutable table, so two threads must not query one path at the
 * same time.
 */
#include "platform/navigation/spline_path.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

constexpr int kMaxSamplesPerSegment = 256;
// Points closer than this are one point: a zero-length piece has no direction to face.
constexpr float kSamePoint = 1e-6f;

bool IsFinite(glm::vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them. The tangent at p1
// is half of p2 - p0, and the next span starts with that same tangent, so spans join without a
// kink.
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void SplinePath::Sample(std::vector<glm::vec3>& out) const {
    out.clear();
    std::vector<glm::vec3> points;
    points.reserve(controlPoints.size());
    bool dropped = false;
    for (const glm::vec3& point : controlPoints) {
        if (!IsFinite(point)) {
            dropped = true;
            continue;
        }
        // Compares with the last kept point only, so a loop that ends on its first point keeps
        // both.
        if (points.empty() || glm::distance(points.back(), point) > kSamePoint)
            points.push_back(point);
    }
    // Shares mWarned with the empty-path warning in Refresh: when no point is finite, this error
    // is the one logged.
    if (dropped && !mWarned) {
        mWarned = true;
        if (World* world = GetWorld()) {
            world->GetLog().Error(
                fmt::format("[PATH] path '{}' has control points that are not finite; they are "
                            "left out",
                            GetGameObject().Name()));
        }
    }
    // With two points the mirrored ends would make the curve a straight line anyway.
    if (!smooth || points.size() < 3) {
        out = std::move(points);
        return;
    }
    const int samples = std::clamp(samplesPerSegment, 1, kMaxSamplesPerSegment);
    const size_t count = points.size();
    // Mirrored end points give the curve a natural start and end direction along the first and last spans.
    const auto at = [&](std::ptrdiff_t index) -> glm::vec3 {
        // For example, points starting 0, 2 along x get -2 in front of them.
        if (index < 0)
            return 2.0f * points[0] - points[1];
        if (static_cast<size_t>(index) >= count)
            return 2.0f * points[count - 1] - points[count - 2];
        return points[static_cast<size_t>(index)];
    };
    // Each span emits its start and inner samples but not its end, which the next span or the
    // final push adds. Three points with 8 samples give 2 * 8 + 1 = 17 points. At k = 0 the
    // control point is copied, so the path meets it without rounding.
    for (size_t i = 0; i + 1 < count; ++i) {
        const auto span = static_cast<std::ptrdiff_t>(i);
        for (int k = 0; k < samples; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samples);
            out.push_back(k == 0 ? points[i]
                                 : CatmullRom(at(span - 1), at(span), at(span + 1), at(span + 2), t));
        }
    }
    out.push_back(points.back());
}

void SplinePath::Refresh() const {
    const glm::mat4& matrix = GetTransform().LocalToWorldMatrix();
    if (mBuilt && mBuiltSmooth == smooth && mBuiltSamples == samplesPerSegment && mBuiltMatrix == matrix &&
        mBuiltFrom == controlPoints) {
        return;
    }
    mBuilt = true;
    mBuiltSmooth = smooth;
    mBuiltSamples = samplesPerSegment;
    mBuiltMatrix = matrix;
    mBuiltFrom = controlPoints;

    std::vector<glm::vec3> local;
    Sample(local);
    mPoints.clear();
    mCumulative.clear();
    for (const glm::vec3& point : local) {
        // Lengths are taken after the transform, so scale counts: a local piece of 1 under scale 2
        // measures 2.
        const glm::vec3 world = glm::vec3(matrix * glm::vec4(point, 1.0f));
        if (!mPoints.empty()) {
            const float piece = glm::distance(mPoints.back(), world);
            // Local points that differ can still meet in world space under a small scale. Skipping
            // both pushes keeps mPoints and mCumulative the same size.
            if (piece <= kSamePoint)
                continue;
            mCumulative.push_back(mCumulative.back() + piece);
        } else {
            mCumulative.push_back(0.0f);
        }
        mPoints.push_back(world);
    }
    if (mPoints.empty() && !mWarned) {
        mWarned = true;
        if (World* world = GetWorld()) {
            world->GetLog().Warning(
                fmt::format("[PATH] path '{}' has no control points; it answers its object's pose",
                            GetGameObject().Name()));
        }
    }
}

float SplinePath::Length() const {
    Refresh();
    return mCumulative.empty() ? 0.0f : mCumulative.back();
}

// Needs at least two table points. With lengths {0, 3, 7}, distance 5 gives piece 1 and along 2;
// distance 3 also gives piece 1, with along 0, because a corner belongs to the piece it starts.
size_t SplinePath::PieceAt(float distance, float& along) const {
    const float length = mCumulative.back();
    // NaN compares false everywhere: it falls to the start.
    const float clamped = distance > 0.0f ? std::min(distance, length) : 0.0f;
    const auto above = std::upper_bound(mCumulative.begin(), mCumulative.end(), clamped);
    size_t piece = static_cast<size_t>(above - mCumulative.begin());
    // At the full length upper_bound returns the end; the clamp turns that into the last piece.
    piece = std::clamp<size_t>(piece, 1, mCumulative.size() - 1) - 1;
    along = clamped - mCumulative[piece];
    return piece;
}

glm::vec3 SplinePath::PointAtDistance(float distance) const {
    Refresh();
    if (mPoints.empty())
        return GetTransform().Position();
    if (mPoints.size() == 1)
        return mPoints.front();
    // Returns the stored end point instead of interpolating to it, so the end is exact.
    if (distance >= mCumulative.back())
        return mPoints.back();
    float along = 0.0f;
    const size_t piece = PieceAt(distance, along);
    const float pieceLength = mCumulative[piece + 1] - mCumulative[piece];
    return mPoints[piece] + (mPoints[piece + 1] - mPoints[piece]) * (along / pieceLength);
}

glm::quat SplinePath::RotationAtDistance(float distance) const {
    Refresh();
    if (mPoints.size() < 2)
        return GetTransform().Rotation();
    float along = 0.0f;
    const size_t piece = PieceAt(distance, along);
    // The heading is constant along a piece and switches at the corner.
    return LookRotation(mPoints[piece + 1] - mPoints[piece], {0.0f, 1.0f, 0.0f});
}

}  // namespace platform
