/*
 * Names a construction site by its place in the scene tree and finds the object where it is paid.
 * SitePath climbs from an object to the root collecting names, while OwnPad searches downwards
 * through PadUnder.
 */
#include "autopilot/site_reading.h"

#include <vector>

#include "building_tree/building_base.h"
#include "building_tree/constructor_base.h"
#include "construction/constructor_product_interactor.h"
#include "money/money_interactor.h"
#include "platform/scene/game_object.h"

namespace {

using platform::GameObject;

// Searches depth first in child order, testing a node before its children. `isSite` is true just
// for the starting site, whose own ConstructorBase would otherwise end the search at once.
const GameObject* PadUnder(const GameObject& node, bool isSite) {
    if (!isSite && (node.GetComponent<BuildingBase>() || node.GetComponent<ConstructorBase>()))
        return nullptr;
    if (node.GetComponent<MoneyInteractor>() || node.GetComponent<ConstructorProductInteractor>())
        return &node;
    const platform::Transform& transform = node.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        if (const GameObject* pad = PadUnder(transform.GetChild(i)->GetGameObject(), false))
            return pad;
    }
    return nullptr;
}

}  // namespace

std::string SitePath(const GameObject& object) {
    std::vector<std::string> names;
    std::string shop;
    for (const platform::Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        const GameObject& node = at->GetGameObject();
        // Tested first, so an object with both components counts as a site. A shop higher up
        // replaces one found lower down.
        if (node.GetComponent<ConstructorBase>())
            names.push_back(node.Name());
        else if (node.GetComponent<BuildingBase>())
            shop = node.Name();
    }
    std::string path = shop;
    // The climb met the innermost site first, hence the reverse order: B, A under Sandbox gives
    // "Sandbox/A/B".
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += (path.empty() ? "" : "/") + *name;
    return path;
}

const GameObject* OwnPad(const GameObject& site) {
    return PadUnder(site, true);
}
