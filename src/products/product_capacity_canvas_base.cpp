/*
 * Shows a container's product icon and count on a label, leaving out whichever widget is not set.
 */
#include "products/product_capacity_canvas_base.h"

#include <string>

#include "platform/scene/game_object.h"
#include "product_definitions/product_definition_base.h"

using namespace platform;

void ProductCapacityCanvasBase::SetProductDefiniton(const ProductDefinitionBase* definiton) {
    Image* image = productImage.Get();
    if (image && definiton)
        image->sprite = definiton->icon;
}

void ProductCapacityCanvasBase::SetText(int products, int capacity) {
    TextLabel* label = capacityText.Get();
    if (!hideMaxCap) {
        if (label)
            label->text = std::to_string(products) + "/" + std::to_string(capacity);
        return;
    }
    // At or above, since pulling is not limited by the capacity: 9 products in room for 8 still
    // count as full, and so does 0 of 0.
    const bool full = products >= capacity;
    if (label) {
        label->text = full ? std::string("FULL") : std::to_string(products);
        label->colour = full ? Colour{1.0f, 0.0f, 0.0f, 1.0f} : Colour{0.0f, 0.0f, 0.0f, 1.0f};
    }
    if (Image* image = productImage.Get())
        image->GetGameObject().SetActive(!full);
}
