#include "construction/floors.h"

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "configurable/configurable_extensions.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

void Floors::OnFirstEnable() {
    const BuildingBase* shop = shops.empty() ? nullptr : shops.front().Get();
    if (!shop) {
        GetLog().Error(
            fmt::format("[TARN] Floors '{}' has no building template in shops[0]; the world is not created",
                        GetGameObject().Name()));
        return;
    }
    // The name is taken from the template: the copy's name is not ours to rely on.
    const std::string name = shop->GetGameObject().Name();
    if (BuildingBase* root = ConfigurableExtensions::TarnInstantiate(*this, shop))
        root->Init(nullptr, name, false);
}
