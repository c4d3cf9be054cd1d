/*
 * Prepares an upgrader's items when it is first enabled: it finds the shop, then gives each item
 * its key, which also re-applies the stored level. The shop has to come first because
 * SetStorageKey reads it from ownerShop. A missing shop or a repeated id is logged and does not
 * stop the loop.
 */
#include "upgrades/upgrader.h"

#include <fmt/format.h>

#include "platform/scene/game_object.h"

using namespace platform;

void Upgrader::OnFirstEnable() {
    ownerShop = GetGameObject().GetComponentInParent<Shop>();
    if (!ownerShop) {
        GetLog().Warning(
            fmt::format("[TARN] upgrader '{}' is in no shop: its levels are kept under keys of no "
                        "building",
                        GetGameObject().Name()));
    }
    for (size_t i = 0; i < upgrades.size(); ++i) {
        // Two items with one id share one stored level; both still work, so this is only reported.
        for (size_t before = 0; before < i; ++before) {
            if (upgrades[before].id == upgrades[i].id) {
                GetLog().Error(
                    fmt::format("[TARN] upgrader '{}': items {} and {} share the id '{}' and so one "
                                "stored level",
                                GetGameObject().Name(), before, i, upgrades[i].id));
                // One report per item is enough: with ids a, a, a the third item is reported
                // against index 0 only.
                break;
            }
        }
        upgrades[i].SetStorageKey(*this);
    }
}
