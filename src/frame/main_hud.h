#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

/// The heads-up display: the balance and the oil tank gauge (which the oil tank drives). Registers itself
/// in Lazy on creation and shows the stored balance when first enabled.
class MainHud : public platform::Component {
public:
    /// The balance display.
    platform::Ref<platform::TextLabel> moneyText;
    /// The oil tank gauge panel.
    platform::Ref<platform::GameObject> TankUI;
    /// The gauge's fill.
    platform::Ref<platform::Image> TankUIFill;
    /// The low-oil marker.
    platform::Ref<platform::GameObject> TankExclamation;

    /// The balance as the HUD writes it: below 1000 (negatives included) the plain integer; from 1000 on,
    /// thousands with one decimal and "K", rounded half away from zero in integer arithmetic ("1.0K",
    /// "12.3K", "2147483.6K"). There is no step for millions.
    static std::string MoneyText(int32_t value);
    /// Shows `value` on `moneyText`; does nothing while no label is set.
    void SetMoneyText(int32_t value);

    void OnCreate() override;
    void OnFirstEnable() override;
};
