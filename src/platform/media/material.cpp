/*
 * Stores texture scales in a small list searched linearly by exact property name.
 */
#include "platform/media/material.h"

namespace platform {

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    for (const TextureScale& entry : textureScales) {
        if (entry.property == property)
            return entry.scale;
    }
    return {1.0f, 1.0f};
}

// Overwriting an existing entry keeps each property to one entry when set through here;
// GetTextureScale returns the first match.
void Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
    for (TextureScale& entry : textureScales) {
        if (entry.property == property) {
            entry.scale = scale;
            return;
        }
    }
    textureScales.push_back({std::string(property), scale});
}

}  // namespace platform
