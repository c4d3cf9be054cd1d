/*
 * Reads and writes the balance straight through the process's preferences, holding only a process
 * pointer, so short-lived copies of the object see the same value.
 */
#include "frame/current_game.h"

#include "frame/lazy.h"
#include "frame/main_hud.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/process.h"

// The pointer from GetProcess selects the private constructor, which accepts null.
CurrentGame CurrentGame::Of(const platform::Component& from) {
    return CurrentGame(from.GetProcess());
}

int32_t CurrentGame::Money::Get() const {
    return mProcess ? mProcess->Prefs().GetInt(kMoneyKey, kStartingMoney) : kStartingMoney;
}

void CurrentGame::Money::Set(int32_t value) const {
    if (!mProcess)
        return;
    mProcess->Prefs().SetInt(kMoneyKey, value);
    // Before any HUD registers the display is skipped; the HUD shows the stored value when first enabled.
    if (MainHud* hud = Lazy::Of(*mProcess).mainHud.Get())
        hud->SetMoneyText(value);
}

const CurrentGame::Money& CurrentGame::Money::operator+=(int64_t amount) const {
    // Clamped before storing: 2147483600 plus 100 stores 2147483647.
    Set(platform::SaturatingAdd(Get(), amount));
    return *this;
}

const CurrentGame::Money& CurrentGame::Money::operator-=(int64_t amount) const {
    Set(platform::SaturatingSub(Get(), amount));
    return *this;
}
