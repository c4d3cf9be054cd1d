#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace platform {

/// Where a layout group puts its children inside its rectangle.
enum class LayoutAlignment : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Authoring data of a row or column of children. Nothing is laid out at run time: the authored
/// placement stands, and the game removes these after its first frame.
class LayoutGroup : public Component {
public:
    /// Left, right, top, bottom.
    glm::vec4 padding{0.0f};
    float spacing = 0.0f;
    LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
};

/// Children side by side.
class HorizontalLayoutGroup : public LayoutGroup {};

/// Children stacked.
class VerticalLayoutGroup : public LayoutGroup {};

/// One child's wishes in a layout group; -1 means "not set". Authoring data only.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace platform
