/*
 * Gives bounds-checked access to a renderer's materials and blend shapes, and computes world
 * boxes. WorldBounds transforms one local box, and RendererBoundsUnder merges such boxes over a
 * subtree.
 */
#include "platform/media/renderer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

// The pointer goes into the vector, so adding or removing materials can leave it dangling.
Material* Renderer::GetMaterial(size_t index) {
    return index < materials.size() ? &materials[index] : nullptr;
}

Material& Renderer::MainMaterial() {
    if (materials.empty())
        materials.emplace_back();
    return materials.front();
}

Bounds Renderer::WorldBounds() const {
    return TransformBounds(GetTransform().LocalToWorldMatrix(), localBounds);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= blendShapeWeights.size())
        return 0.0f;
    return blendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // This check comes before the resize below, so a huge index cannot grow the list; infinities
    // are refused along with NaN.
    if (index < 0 || index >= kMaxBlendShapes || !std::isfinite(weight)) {
        if (World* world = GetWorld()) {
            world->GetLog().Error(
                fmt::format("[PRESENTATION] renderer on '{}': blend shape {} cannot take weight {}",
                            GetGameObject().Name(), index, weight));
        }
        return;
    }
    if (static_cast<size_t>(index) >= blendShapeWeights.size()) {
        blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    blendShapeWeights[static_cast<size_t>(index)] = weight;
}

std::optional<Bounds> RendererBoundsUnder(const GameObject& root, bool includeHidden) {
    // Stays empty until the first box arrives; starting from a default Bounds would merge that box
    // into the result as well.
    std::optional<Bounds> total;
    for (const Renderer* renderer : root.GetComponentsInChildren<Renderer>(includeHidden)) {
        // The search flag deals with inactive objects; a disabled component on an active object is
        // skipped here.
        if (!includeHidden && !renderer->Enabled())
            continue;
        const Bounds box = renderer->WorldBounds();
        if (total) {
            total->Encapsulate(box);
        } else {
            total = box;
        }
    }
    return total;
}

}  // namespace platform
