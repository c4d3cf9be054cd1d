#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"

namespace platform {

/// Where a ray runs inside `box` grown by `slack` on every side, as distances [nearest, farthest] within
/// [0, maxDistance]; false when nowhere. `unit` has length 1 and `inverse` holds 1 / unit per axis; an axis
/// the ray runs along (a component below 1e-12) is judged by the origin alone. The bounds only widen as
/// the box or the slack grows, to the last rounding, so a test with more slack never misses what one with
/// less found.
inline bool RaySpanInBox(const Aabb& box, float slack, glm::vec3 origin, glm::vec3 unit, glm::vec3 inverse,
                         float maxDistance, float& nearest, float& farthest) {
    nearest = 0.0f;
    farthest = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = box.min[axis] - slack;
        const float high = box.max[axis] + slack;
        if (std::abs(unit[axis]) < 1e-12f) {
            if (origin[axis] < low || origin[axis] > high)
                return false;
            continue;
        }
        float enter = (low - origin[axis]) * inverse[axis];
        float leave = (high - origin[axis]) * inverse[axis];
        if (enter > leave)
            std::swap(enter, leave);
        nearest = std::max(nearest, enter);
        farthest = std::min(farthest, leave);
        if (nearest > farthest)
            return false;
    }
    return true;
}

/// The rays' broad phase: numbered boxes filed in a uniform grid of square cells over the ground plane (x
/// and z; height is left to the box test), so that a ray visits the boxes of the cells it crosses rather
/// than every box. Boxes too wide for a few dozen cells (ground, shop-sized volumes) are kept apart and
/// visited by every ray. Cells beyond the grid's edge fold into the edge cells, so a box that wandered off
/// is still filed; the layout is made anew when many have, or when the count has grown well past the one it
/// was made for. A box placed again under the same cells stays where it is, which is what most do between
/// two rays.
///
/// Entries are numbered densely from 0, as the owner numbers its colliders; removing one renumbers the
/// last as the removed one.
class RayGrid {
public:
    /// A new entry at the end, not yet placed.
    void Add();
    /// Drops entry `index`; the last entry takes its number.
    void Remove(uint32_t index);
    /// Files entry `index` under `box`, moving it from where it was.
    void Place(uint32_t index, const Aabb& box);
    /// Takes entry `index` out of the grid: no ray visits it until it is placed again.
    void Unplace(uint32_t index);
    size_t Size() const { return mEntries.size(); }
    bool IsPlaced(uint32_t index) const { return mEntries[index].filed != Filed::None; }

    /// Calls `visit(index, box)` once for every placed entry whose box might lie within `slack` of the ray
    /// (RaySpanInBox's terms) up to maxDistance, and for no other: a superset of those the exact box test
    /// keeps, in no particular order.
    template <class Visit>
    void Cast(glm::vec3 origin, glm::vec3 unit, glm::vec3 inverse, float maxDistance, float slack,
              Visit&& visit);

    // Read by tests and benches: how the boxes are filed now.
    size_t CellCount() const { return mCells.size(); }
    float CellSize() const { return static_cast<float>(mCell); }
    size_t WideCount() const { return mWide.size(); }
    /// Layouts made so far.
    uint64_t Layouts() const { return mLayouts; }

private:
    enum class Filed : uint8_t {
        None,
        // Placed while no layout holds: filed when the next one is made.
        Waiting,
        Cells,
        Wide,
    };
    struct Entry {
        Aabb box;
        int32_t x0 = 0;
        int32_t z0 = 0;
        int32_t x1 = -1;
        int32_t z1 = -1;
        uint32_t stamp = 0;
        Filed filed = Filed::None;
        // Reaches past the grid's edge (folded into the edge cells).
        bool outside = false;
    };
    struct Range {
        int32_t x0, z0, x1, z1;
    };

    int32_t Column(double x) const { return CellAlong(x - mOriginX, mColumns); }
    int32_t Row(double z) const { return CellAlong(z - mOriginZ, mRows); }
    /// The cell `offset` from the grid's low edge falls in, those beyond either end folded in (a NaN too).
    int32_t CellAlong(double offset, int32_t cells) const {
        const double cell = offset * mInverseCell;
        if (!(cell > 0.0))
            return 0;
        if (cell >= cells)
            return cells - 1;
        return static_cast<int32_t>(cell);
    }
    Range RangeOf(const Aabb& box) const;
    bool Wide(const Range& range) const;
    bool Outside(const Aabb& box) const;
    /// Files a placed entry under the current layout (it is in no cell).
    void File(uint32_t index);
    /// Takes a filed entry out of its cells or the wide list.
    void Unfile(uint32_t index);
    /// Renames `from` as `to` wherever the entry is filed.
    void Renumber(uint32_t from, uint32_t to);
    /// A layout for the boxes placed now, with every placed entry filed under it.
    void Layout();
    bool LayoutStale() const;
    /// Visits the boxes of the cells that the segment from a to b, grown by `margin`, crosses.
    template <class Visit>
    void VisitSegment(glm::dvec3 a, glm::dvec3 b, double margin, Visit& visit);
    template <class Visit>
    void VisitCells(int32_t row, int32_t x0, int32_t x1, Visit& visit);

    std::vector<Entry> mEntries;
    std::vector<std::vector<uint32_t>> mCells;
    std::vector<uint32_t> mWide;
    // The union of the boxes filed in cells since the layout was made: a ray is looked at only where it
    // runs inside it.
    Aabb mContent;
    bool mHasContent = false;
    bool mLaidOut = false;
    double mOriginX = 0.0;
    double mOriginZ = 0.0;
    double mCell = 1.0;
    double mInverseCell = 1.0;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    size_t mPlaced = 0;
    size_t mPlacedAtLayout = 0;
    size_t mOutside = 0;
    uint32_t mStamp = 0;
    uint64_t mLayouts = 0;
    std::vector<float> mScratch;
};

template <class Visit>
void RayGrid::Cast(glm::vec3 origin, glm::vec3 unit, glm::vec3 inverse, float maxDistance, float slack,
                   Visit&& visit) {
    if (LayoutStale())
        Layout();
    if (++mStamp == 0) {
        for (Entry& entry : mEntries)
            entry.stamp = 0;
        mStamp = 1;
    }
    for (const uint32_t index : mWide) {
        mEntries[index].stamp = mStamp;
        visit(index, mEntries[index].box);
    }
    if (!mHasContent)
        return;
    // The margin covers the slack the caller's box test allows and the rounding of that test, which grows
    // with the size of the numbers involved; a wider margin only visits a few more boxes.
    float scale = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        scale = std::max(
            {scale, std::abs(origin[axis]), std::abs(mContent.min[axis]), std::abs(mContent.max[axis])});
    }
    const float margin = slack + 0.01f + 1e-5f * scale;
    float nearest = 0.0f;
    float farthest = 0.0f;
    if (!RaySpanInBox(mContent, margin, origin, unit, inverse, maxDistance, nearest, farthest))
        return;
    const glm::dvec3 o(origin);
    const glm::dvec3 u(unit);
    VisitSegment(o + u * static_cast<double>(nearest), o + u * static_cast<double>(farthest),
                 static_cast<double>(margin), visit);
}

template <class Visit>
void RayGrid::VisitSegment(glm::dvec3 a, glm::dvec3 b, double margin, Visit& visit) {
    const int32_t firstRow = Row(std::min(a.z, b.z) - margin);
    const int32_t lastRow = Row(std::max(a.z, b.z) + margin);
    const double dx = b.x - a.x;
    const double dz = b.z - a.z;
    // Nearly along x (or a single row): the whole segment's width in every row it touches, which is what
    // each row would get anyway within the margin, without dividing by a vanishing dz.
    if (firstRow == lastRow || std::abs(dz) * 1e6 <= std::abs(dx) + margin) {
        const int32_t x0 = Column(std::min(a.x, b.x) - margin);
        const int32_t x1 = Column(std::max(a.x, b.x) + margin);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            VisitCells(row, x0, x1, visit);
        return;
    }
    constexpr double kForever = std::numeric_limits<double>::infinity();
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // The row's strip of z, grown by the margin; the edge rows reach on for ever.
        const double low = row == 0 ? -kForever : mOriginZ + row * mCell - margin;
        const double high = row == mRows - 1 ? kForever : mOriginZ + (row + 1) * mCell + margin;
        double enter = (low - a.z) / dz;
        double leave = (high - a.z) / dz;
        if (enter > leave)
            std::swap(enter, leave);
        enter = std::clamp(enter, 0.0, 1.0);
        leave = std::clamp(leave, 0.0, 1.0);
        const double xEnter = a.x + dx * enter;
        const double xLeave = a.x + dx * leave;
        VisitCells(row, Column(std::min(xEnter, xLeave) - margin), Column(std::max(xEnter, xLeave) + margin),
                   visit);
    }
}

template <class Visit>
void RayGrid::VisitCells(int32_t row, int32_t x0, int32_t x1, Visit& visit) {
    for (int32_t column = x0; column <= x1; ++column) {
        for (const uint32_t index : mCells[static_cast<size_t>(row) * mColumns + column]) {
            Entry& entry = mEntries[index];
            if (entry.stamp == mStamp)
                continue;
            entry.stamp = mStamp;
            visit(index, entry.box);
        }
    }
}

}  // namespace platform
