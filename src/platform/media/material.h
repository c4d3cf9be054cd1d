#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/math.h"

namespace platform {

/// Tiling of one texture slot of a material, by the shader's property name ("_BaseMap").
struct TextureScale {
    std::string property;
    glm::vec2 scale{1.0f, 1.0f};
};

/// A renderer's own material: a value, so each renderer (and each copy of one) recolours alone.
struct Material {
    std::string name;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<TextureScale> textureScales;

    /// (1, 1) for a property never set.
    glm::vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, glm::vec2 scale);
};

}  // namespace platform
