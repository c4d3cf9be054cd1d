#pragma once

#include <optional>
#include <vector>

#include "platform/media/bounds.h"
#include "platform/media/material.h"
#include "platform/scene/component.h"

namespace platform {

class GameObject;

/// Something drawn: its box in its object's space and its own materials. Nothing is drawn headless;
/// the state is what game code and tests read. Visible = enabled on an active object.
class Renderer : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// Authored box in the object's space.
    Bounds localBounds;
    /// This renderer's own materials; a copy of the object gets copies, never shared ones.
    std::vector<Material> materials;

    /// The material at `index`, or null.
    Material* GetMaterial(size_t index = 0);
    /// The first material, made (white, unnamed) when the renderer has none.
    Material& MainMaterial();
    /// The local box carried into world space (axis-aligned around it).
    Bounds WorldBounds() const;
};

/// A static mesh's renderer.
class MeshRenderer : public Renderer {};

/// A skinned mesh's renderer, with blend shape weights (usually 0 to 100).
class SkinnedMeshRenderer : public Renderer {
public:
    /// More shapes than any of our meshes has; an index beyond is bad data.
    static constexpr int kMaxBlendShapes = 256;

    std::vector<float> blendShapeWeights;

    /// 0 for a shape never set.
    float GetBlendShapeWeight(int index) const;
    /// Grows the list as needed; an index outside [0, kMaxBlendShapes) or a weight that is not a number is
    /// reported and ignored.
    void SetBlendShapeWeight(int index, float weight);
};

/// The world box around every renderer under `root` (itself included); none when there is none.
/// Inactive subtrees and disabled renderers count only when `includeHidden`.
std::optional<Bounds> RendererBoundsUnder(const GameObject& root, bool includeHidden = false);

}  // namespace platform
