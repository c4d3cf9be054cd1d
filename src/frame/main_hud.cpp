#include "frame/main_hud.h"

#include <fmt/format.h>

#include "frame/current_game.h"
#include "frame/lazy.h"

std::string MainHud::MoneyText(int32_t value) {
    if (value < 1000)
        return fmt::format("{}", value);
    // Tenths of a thousand in 64 bits: no float ties (1050 would be 1.0499999 as a float quotient) and no
    // overflow near the top of the range.
    const int64_t tenths = (int64_t{value} + 50) / 100;
    return fmt::format("{}.{}K", tenths / 10, tenths % 10);
}

void MainHud::SetMoneyText(int32_t value) {
    if (platform::TextLabel* label = moneyText.Get())
        label->text = MoneyText(value);
}

void MainHud::OnCreate() {
    Lazy::Of(*this).mainHud = this;
}

void MainHud::OnFirstEnable() {
    SetMoneyText(CurrentGame::Of(*this).money.Get());
}
