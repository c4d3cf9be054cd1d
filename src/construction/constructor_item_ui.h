#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/core/handle.h"

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

/// One row of a price panel: an icon and the amount still wanted.
class ConstructorItemUI : public platform::Component {
public:
    /// The product's or the money's icon.
    platform::Ref<platform::Image> productImage;
    /// The amount, in decimal.
    platform::Ref<platform::TextLabel> amountText;

    /// Shows `sprite` and `amount`; missing widgets are skipped.
    void Init(const std::string& sprite, int32_t amount);
    /// Shows a new amount.
    void Refresh(int32_t amount);
};
