/*
 * Lays out one side of a room by turning two split percentages into flexible shares for three
 * walls. Init remembers the creator, settles the thickness, collects the creator's walls, reads
 * the direction from the layout group and then hands each wall its share before calling its own
 * Init.
 */
#include "construction/wall_group.h"

#include <array>
#include <vector>

#include <fmt/format.h>

#include "construction/detail/rect_of.h"
#include "construction/wall_data.h"
#include "construction/walls_creator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr size_t kWallsPerGroup = 3;

// Adds the element when it is missing, so repeated layouts reuse the same one.
platform::LayoutElement& ElementOf(WallData& wall) {
    if (auto* element = wall.GetComponent<platform::LayoutElement>())
        return *element;
    return *wall.GetGameObject().AddComponent<platform::LayoutElement>();
}

void LogProblem(const WallGroup& group, const std::string& problem) {
    group.GetLog().Error(fmt::format("[TARN] Wall group '{}' {}", group.GetGameObject().Name(), problem));
}

}  // namespace

WallsCreator* WallGroup::Creator() const {
    if (WallsCreator* owner = mOwner.Get())
        return owner;
    return GetComponentInParent<WallsCreator>();
}

void WallGroup::Init(WallsCreator* owner) {
    mOwner = owner;
    const float creatorThickness = owner ? owner->thickness : WallsCreator::kDefaultThickness;
    const float t = construction::detail::Inherit(thickness, creatorThickness);

    // Only this creator's walls: a room nested inside lays out its own.
    std::vector<WallData*> walls;
    // The order found here decides which share a wall gets.
    for (WallData* wall : GetGameObject().GetComponentsInChildren<WallData>(true)) {
        if (wall->GetComponentInParent<WallsCreator>() == owner)
            walls.push_back(wall);
    }
    if (walls.size() != kWallsPerGroup) {
        LogProblem(*this, fmt::format("has {} walls instead of {}; only the first {} are laid out",
                                      walls.size(), kWallsPerGroup, kWallsPerGroup));
    }

    // Split points 30 and 60 give 0.3, 0.3 and 0.4, which add up to 1. The first point must not
    // exceed the second, or the middle share turns negative.
    const float first = wallLenght.x / 100.0f;
    const float middle = (wallLenght.y - wallLenght.x) / 100.0f;
    const float last = (100.0f - wallLenght.y) / 100.0f;
    platform::RectTransform* rect = construction::detail::RectOf(*this, "Wall group");

    WallType type;
    std::array<float, kWallsPerGroup> shares{};
    if (GetComponent<platform::HorizontalLayoutGroup>()) {
        // Left to right: wall, opening, wall.
        type = WallType::HORIZONTAL;
        shares = {first, middle, last};
        if (rect)
            rect->sizeDelta.y = t;
    } else if (GetComponent<platform::VerticalLayoutGroup>()) {
        // Top to bottom, so the split points still count from the bottom.
        type = WallType::VERTICAL;
        // Reversed because a column fills from the top: 30 and 60 give 0.4, 0.3, 0.3 downwards.
        shares = {last, middle, first};
        if (rect)
            rect->sizeDelta.x = t;
    } else {
        LogProblem(*this, "has no horizontal or vertical layout group; it is not laid out");
        // By now the owner is already stored, but no wall has been changed.
        return;
    }

    // Both bounds matter: a group may hold fewer walls than shares, or more.
    for (size_t i = 0; i < walls.size() && i < kWallsPerGroup; ++i) {
        platform::LayoutElement& element = ElementOf(*walls[i]);
        if (type == WallType::HORIZONTAL)
            element.flexibleWidth = shares[i];
        else
            element.flexibleHeight = shares[i];
        walls[i]->Init(this, type);
    }
}
