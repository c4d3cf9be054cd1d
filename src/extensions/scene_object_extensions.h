#pragma once

namespace platform {
class GameObject;
}

/// Scene object helpers of the engine layer.
class SceneObjectExtensions {
public:
    /// Sets the render layer of `o` and every descendant.
    static void SetRecursiveLayer(platform::GameObject& o, int layer);
};
