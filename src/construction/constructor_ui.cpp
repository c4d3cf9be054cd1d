/*
 * Writes the remaining price into its label as decimal text.
 */
#include "construction/constructor_ui.h"

#include <string>

#include "platform/ui/text_label.h"

void ConstructorUI::SetMoneyText(int32_t value) {
    if (platform::TextLabel* label = moneyText.Get())
        label->text = std::to_string(value);
}
