/*
 * Sets a layer on an object, then recurses depth-first through its children.
 */
#include "extensions/scene_object_extensions.h"

#include "platform/scene/game_object.h"

void SceneObjectExtensions::SetRecursiveLayer(platform::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (const auto& child : o.Children())
        SetRecursiveLayer(*child, layer);
}
