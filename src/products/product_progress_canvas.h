#pragma once

#include <utility>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "products/product_progress_canvas_base.h"

/// The progress rings placed in scenes: each key object being served gets its own copy of the ring
/// template, 10 % larger per ring already showing, which fills linearly and disappears when full.
class ProductProgressCanvas : public ProductProgressCanvasBase {
public:
    /// Icon of the product kind.
    platform::Ref<platform::Image> productImage;
    /// The ring template, copied under its own parent for every ring.
    platform::Ref<platform::Image> progressImage;
    /// One live ring per key object. Keys are handles, so a destroyed key never matches a newer object.
    std::vector<std::pair<platform::Ref<platform::GameObject>, platform::Ref<platform::Image>>>
        containersDict;

    void SetProductDefiniton(const ProductDefinitionBase* definiton) override;
    void StartProgress(platform::GameObject* container, float duration) override;
    void StopProgress(platform::GameObject* container, bool anim) override;

private:
    /// Removes the entry at `index`, killing and destroying its ring.
    void RemoveRing(size_t index);
};
