#include "platform/ui/ui_click.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

bool HasTapArea(const GameObject& object) {
    const glm::vec3 scale = object.GetTransform().LossyScale();
    return scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

namespace {

/// "Name[k]" split into the name and k; none for any other segment.
std::optional<std::pair<std::string_view, size_t>> IndexedSegment(std::string_view segment) {
    const size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0 || segment.back() != ']')
        return std::nullopt;
    const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return std::make_pair(segment.substr(0, open), index);
}

/// The active object among `objects` that `segment` names.
template <class Objects>
GameObject* Pick(const Objects& objects, std::string_view segment) {
    const auto literal = [&]() -> GameObject* {
        for (const auto& object : objects) {
            if (object->ActiveInHierarchy() && object->Name() == segment)
                return object.get();
        }
        return nullptr;
    };
    if (GameObject* named = literal())
        return named;
    const auto indexed = IndexedSegment(segment);
    if (!indexed)
        return nullptr;
    size_t seen = 0;
    for (const auto& object : objects) {
        if (!object->ActiveInHierarchy() || object->Name() != indexed->first)
            continue;
        if (seen++ == indexed->second)
            return object.get();
    }
    return nullptr;
}

}  // namespace

GameObject* ResolveTapPath(const World& world, std::string_view path) {
    if (path.empty())
        return nullptr;
    GameObject* current = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        current = current ? Pick(current->Children(), segment) : Pick(world.Roots(), segment);
        if (!current)
            return nullptr;
        start = slash + 1;
    }
    return current;
}

bool ClickPath(World& world, std::string_view path) {
    GameObject* object = ResolveTapPath(world, path);
    if (!object) {
        world.GetLog().Error(fmt::format("[UI] click '{}': no active object at that path", path));
        return false;
    }
    auto* clickable = object->GetComponent<Clickable>();
    if (!clickable) {
        world.GetLog().Error(fmt::format("[UI] click '{}': nothing clickable on '{}'", path, object->Name()));
        return false;
    }
    if (!HasTapArea(*object) || !clickable->Click()) {
        world.GetLog().Info(fmt::format(
            "[UI] click '{}': refused (not interactable, not active or scaled to nothing)", path));
        return false;
    }
    return true;
}

}  // namespace platform
