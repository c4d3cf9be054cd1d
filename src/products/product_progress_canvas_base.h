#pragma once

#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

class ProductDefinitionBase;

/// Progress rings that fill while an allocator transfer is pending, one per key object. Every operation
/// does nothing in the base.
class ProductProgressCanvasBase : public platform::Component {
public:
    /// Shows the definition's icon; called once on creation by the owning allocator.
    virtual void SetProductDefiniton(const ProductDefinitionBase* definiton) { static_cast<void>(definiton); }
    /// Starts (or restarts) the ring of `container` filling over `duration` seconds.
    virtual void StartProgress(platform::GameObject* container, float duration) {
        static_cast<void>(container);
        static_cast<void>(duration);
    }
    /// Removes the ring of `container`, if any; `anim` has no effect.
    virtual void StopProgress(platform::GameObject* container, bool anim) {
        static_cast<void>(container);
        static_cast<void>(anim);
    }
};
