#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/core/handle.h"

namespace platform {
class TextLabel;
}

/// The price label of a payment point.
class ConstructorUI : public platform::Component {
public:
    /// Shows the money still to pay; none shows nothing.
    platform::Ref<platform::TextLabel> moneyText;

    /// Shows `value` in decimal.
    virtual void SetMoneyText(int32_t value);
};
