#include "upgrades/method_item_config.h"

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"

using namespace platform;

bool MethodItemConfig::checkSceneObject(const GameObject& object) const {
    if (sceneObjectName.empty())
        return true;
    if (sceneObjectName.find('/') != std::string::npos) {
        // Paths see active objects only, as taps do.
        const World* world = object.GetWorld();
        return world && world->Find(sceneObjectName) == &object;
    }
    return object.Name() == sceneObjectName;
}

void MethodItemConfig::Execute(const Component& context, int level) const {
    World* world = context.GetWorld();
    if (!world || type.empty() || method.empty())
        return;
    // Operations may create components (more workers), which would move the list under the walk: collect
    // the targets first, then call them through handles.
    std::vector<Ref<Component>> targets;
    for (Component* component : world->AllComponents()) {
        const TypeInfo& info = component->GetType();
        if (info.configurable && info.name == type && info.FindOperation(method, true) &&
            checkSceneObject(component->GetGameObject()))
            targets.emplace_back(component);
    }
    for (const Ref<Component>& target : targets) {
        if (Component* live = target.Get())
            CallOperation(*live, method, true, level);
    }
}
