#pragma once

#include <string>

#include "platform/media/bounds.h"
#include "platform/scene/component.h"

namespace platform {

/// Which mesh an object shows, and that mesh's own box in the object's space (sizes of notes, tiles,
/// stacked products are read from it).
class MeshFilter : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// Name of the mesh asset.
    std::string mesh;
    Bounds localBounds;
};

}  // namespace platform
