#pragma once

#include <string_view>

#include <fmt/format.h>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace construction::detail {

/// The rectangle on the component's object; none is logged, naming who needed it and why.
inline platform::RectTransform* RectOf(const platform::Component& component, std::string_view who) {
    if (auto* rect = component.GetComponent<platform::RectTransform>())
        return rect;
    component.GetLog().Error(fmt::format("[TARN] {} '{}' has no rectangle; it is not laid out", who,
                                         component.GetGameObject().Name()));
    return nullptr;
}

/// A value of the level above applies where this level's is negative.
inline float Inherit(float own, float above) {
    return own >= 0.0f ? own : above;
}

}  // namespace construction::detail
