/*
 * Fills one price row: Init sets the icon and hands the number to Refresh, which later changes can
 * call alone.
 */
#include "construction/constructor_item_ui.h"

#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

void ConstructorItemUI::Init(const std::string& sprite, int32_t amount) {
    if (platform::Image* image = productImage.Get())
        image->sprite = sprite;
    Refresh(amount);
}

void ConstructorItemUI::Refresh(int32_t amount) {
    if (platform::TextLabel* label = amountText.Get())
        label->text = std::to_string(amount);
}
