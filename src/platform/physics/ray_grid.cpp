#include "platform/physics/ray_grid.h"

#include <glm/common.hpp>

namespace platform {
namespace {

// A box spanning more cells than this is visited by every ray instead: filing it would cost more on each
// move than testing it costs on each ray.
constexpr int64_t kWideCells = 64;
constexpr double kUsualBoxesPerCell = 2.0;
// Cells no smaller than this, whatever the boxes: points and slivers would otherwise make a grid of dust.
constexpr double kMinCell = 0.25;
// At most this many cells along a side, and about kCellsPerBox per box (and kSpareCells more) in all.
constexpr double kMaxSide = 1024.0;
constexpr double kCellsPerBox = 16.0;
constexpr double kSpareCells = 256.0;
// Free places each cell is laid out with.
constexpr size_t kRoomPerCell = 4;

}  // namespace

void RayGrid::Add() {
    mEntries.emplace_back();
}

void RayGrid::Remove(uint32_t index) {
    Unplace(index);
    const auto last = static_cast<uint32_t>(mEntries.size() - 1);
    if (index != last) {
        Renumber(last, index);
        mEntries[index] = mEntries[last];
    }
    mEntries.pop_back();
}

void RayGrid::Place(uint32_t index, const Aabb& box) {
    Entry& entry = mEntries[index];
    if (entry.filed == Filed::None)
        ++mPlaced;
    if (entry.filed == Filed::Cells) {
        // Still under the same cells (a small move): only the box and its edge flag change.
        const Range range = RangeOf(box);
        if (range.x0 == entry.x0 && range.z0 == entry.z0 && range.x1 == entry.x1 && range.z1 == entry.z1) {
            entry.box = box;
            const bool outside = Outside(box);
            if (outside != entry.outside) {
                entry.outside = outside;
                outside ? ++mOutside : --mOutside;
            }
            mContent.min = glm::min(mContent.min, box.min);
            mContent.max = glm::max(mContent.max, box.max);
            return;
        }
    }
    if (entry.filed == Filed::Cells || entry.filed == Filed::Wide)
        Unfile(index);
    entry.box = box;
    entry.filed = Filed::Waiting;
    if (mLaidOut)
        File(index);
}

void RayGrid::Unplace(uint32_t index) {
    Entry& entry = mEntries[index];
    if (entry.filed == Filed::None)
        return;
    if (entry.filed == Filed::Cells || entry.filed == Filed::Wide)
        Unfile(index);
    entry.filed = Filed::None;
    --mPlaced;
}

RayGrid::Range RayGrid::RangeOf(const Aabb& box) const {
    return {Column(box.min.x), Row(box.min.z), Column(box.max.x), Row(box.max.z)};
}

bool RayGrid::Wide(const Range& range) const {
    return int64_t{range.x1 - range.x0 + 1} * int64_t{range.z1 - range.z0 + 1} > kWideCells;
}

bool RayGrid::Outside(const Aabb& box) const {
    return box.min.x < mOriginX || box.min.z < mOriginZ || box.max.x > mOriginX + mColumns * mCell ||
           box.max.z > mOriginZ + mRows * mCell;
}

void RayGrid::File(uint32_t index) {
    Entry& entry = mEntries[index];
    const Range range = RangeOf(entry.box);
    if (Wide(range)) {
        entry.filed = Filed::Wide;
        mWide.push_back(index);
        return;
    }
    entry.filed = Filed::Cells;
    entry.x0 = range.x0;
    entry.z0 = range.z0;
    entry.x1 = range.x1;
    entry.z1 = range.z1;
    for (int32_t row = range.z0; row <= range.z1; ++row) {
        for (int32_t column = range.x0; column <= range.x1; ++column) {
            auto& c = mCells[static_cast<size_t>(row) * mColumns + column];

            c.push_back(index);
        }
    }
    entry.outside = Outside(entry.box);
    if (entry.outside)
        ++mOutside;
    if (mHasContent) {
        mContent.min = glm::min(mContent.min, entry.box.min);
        mContent.max = glm::max(mContent.max, entry.box.max);
    } else {
        mContent = entry.box;
        mHasContent = true;
    }
}

void RayGrid::Unfile(uint32_t index) {
    Entry& entry = mEntries[index];
    const auto drop = [index](std::vector<uint32_t>& list) {
        auto found = std::find(list.begin(), list.end(), index);
        *found = list.back();
        list.pop_back();
    };
    if (entry.filed == Filed::Wide) {
        drop(mWide);
        entry.filed = Filed::Waiting;
        return;
    }
    for (int32_t row = entry.z0; row <= entry.z1; ++row) {
        for (int32_t column = entry.x0; column <= entry.x1; ++column)
            drop(mCells[static_cast<size_t>(row) * mColumns + column]);
    }
    if (entry.outside) {
        entry.outside = false;
        --mOutside;
    }
    entry.filed = Filed::Waiting;
}

void RayGrid::Renumber(uint32_t from, uint32_t to) {
    const Entry& entry = mEntries[from];
    const auto rename = [from, to](std::vector<uint32_t>& list) {
        *std::find(list.begin(), list.end(), from) = to;
    };
    if (entry.filed == Filed::Wide) {
        rename(mWide);
    } else if (entry.filed == Filed::Cells) {
        for (int32_t row = entry.z0; row <= entry.z1; ++row) {
            for (int32_t column = entry.x0; column <= entry.x1; ++column)
                rename(mCells[static_cast<size_t>(row) * mColumns + column]);
        }
    }
}

bool RayGrid::LayoutStale() const {
    return !mLaidOut || mOutside > mPlaced / 4 + 8 || mPlaced > mPlacedAtLayout + 10;
}

void RayGrid::Layout() {
    ++mLayouts;
    mLaidOut = true;
    mPlacedAtLayout = mPlaced;
    mWide.clear();
    for (std::vector<uint32_t>& cell : mCells)
        cell.clear();
    mOutside = 0;
    mHasContent = false;
    for (Entry& entry : mEntries) {
        if (entry.filed != Filed::None) {
            entry.filed = Filed::Waiting;
            entry.outside = false;
        }
    }

    // 1. The cell: twice as wide as the usual box, so that the usual box spans a cell or two and a short
    //    ray crosses few cells and meets little more than what it passes. Sized from the boxes rather than
    //    the rays, which come and go; scenes cluster their colliders, so the spread of the boxes says
    //    little.
    mScratch.clear();
    for (const Entry& entry : mEntries) {
        if (entry.filed != Filed::None) {
            const glm::vec3 size = entry.box.Size();
            mScratch.push_back(std::max(size.x, size.z));
        }
    }
    double usual = 0.0;
    if (!mScratch.empty()) {
        const auto middle = mScratch.begin() + static_cast<std::ptrdiff_t>(mScratch.size() / 2);
        std::nth_element(mScratch.begin(), middle, mScratch.end());
        usual = *middle;
    }
    // NaN-proof: std::max keeps its first argument when the comparison fails.
    mCell = std::max(kMinCell, kUsualBoxesPerCell * usual);
    mInverseCell = 1.0 / mCell;

    // 2. The area: where the boxes narrow enough for cells stand, so that a ground plate or a shop-sized
    //    volume does not stretch the grid over empty land. Coarser cells where that area is large for the
    //    boxes in it, so that the grid's size follows the count of boxes.
    Aabb narrow;
    size_t count = 0;
    for (const Entry& entry : mEntries) {
        if (entry.filed == Filed::None)
            continue;
        const double width = (static_cast<double>(entry.box.max.x) - entry.box.min.x) * mInverseCell;
        const double depth = (static_cast<double>(entry.box.max.z) - entry.box.min.z) * mInverseCell;
        if ((width + 1.0) * (depth + 1.0) > static_cast<double>(kWideCells))
            continue;
        narrow.min = count ? glm::min(narrow.min, entry.box.min) : entry.box.min;
        narrow.max = count ? glm::max(narrow.max, entry.box.max) : entry.box.max;
        ++count;
    }
    mOriginX = narrow.min.x;
    mOriginZ = narrow.min.z;
    const double width = static_cast<double>(narrow.max.x) - narrow.min.x;
    const double depth = static_cast<double>(narrow.max.z) - narrow.min.z;
    mCell = std::max({mCell, width / kMaxSide, depth / kMaxSide});
    const double cells = std::ceil(width / mCell) * std::ceil(depth / mCell);
    const double limit = kCellsPerBox * static_cast<double>(count) + kSpareCells;
    if (cells > limit)
        mCell *= std::sqrt(cells / limit);
    mInverseCell = 1.0 / mCell;
    mColumns = static_cast<int32_t>(std::clamp(std::ceil(width * mInverseCell), 1.0, kMaxSide));
    mRows = static_cast<int32_t>(std::clamp(std::ceil(depth * mInverseCell), 1.0, kMaxSide));
    mCells.resize(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows));

    // 3. Every placed box filed anew, with room in each cell for a few movers to pass through without
    //    growing it.
    for (uint32_t index = 0; index < mEntries.size(); ++index) {
        if (mEntries[index].filed == Filed::Waiting)
            File(index);
    }
    for (std::vector<uint32_t>& cell : mCells)
        cell.reserve(cell.size() + kRoomPerCell);
}

}  // namespace platform
