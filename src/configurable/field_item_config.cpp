/*
 * Decides whether an override item is aimed at a given object, trying an empty name, then a path,
 * then a plain name.
 */
#include "configurable/field_item_config.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

bool FieldItemConfig::checkSceneObject(const platform::GameObject& go) const {
    if (sceneObjectName.empty()) {
        return true;
    }
    if (sceneObjectName.find('/') != std::string::npos) {
        const platform::World* world = go.GetWorld();
        return world && world->Find(sceneObjectName) == &go;
    }
    return go.Name() == sceneObjectName;
}
